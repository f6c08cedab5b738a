/*
 * Queues a key stroke as one SendInput batch, and reads or empties the clipboard, closing it again
 * whenever it was opened; the clipboard keeps ownership of the data read, which is only locked
 * while it is copied.
 */
#include "faces/win32/user_input.h"

#include <iterator>
#include <vector>

#include "platform/win32/text.h"

namespace profiler::test {

void typeKeys(std::initializer_list<WORD> modifiers, WORD key) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  for (WORD m : modifiers) add(m, false);
  add(key, false);
  add(key, true);
  // Modifiers are released in reverse: Ctrl, Shift and C give Ctrl down, Shift down, C down, C up,
  // Shift up, Ctrl up.
  for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) add(*m, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::string clipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "<clipboard busy>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = win32::utf8FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void emptyClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

}  // namespace profiler::test
