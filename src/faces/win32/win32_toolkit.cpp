#include "faces/win32/win32_toolkit.h"

#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

#include "faces/win32/control_makers.h"
#include "faces/win32/key_state.h"
#include "faces/win32/win32_window.h"
#include "faces/win32/window_text.h"
#include "platform/win32/text.h"

namespace profiler {

Win32Toolkit::Win32Toolkit() : impl_(std::make_unique<Impl>()) {}

Win32Toolkit::~Win32Toolkit() {
  if (impl_) impl_->destroyWindow();
}

void Win32Toolkit::build(const FormLayout& layout) {
  if (impl_->window != nullptr) throw std::logic_error("the window is already built");
  impl_->createWindow(layout);
  impl_->createTabControl(layout);
  // Control identifiers start above those the dialog manager keeps for itself.
  int nextId = 100;
  for (const ControlLayout& control : layout.controls) makeControl(*impl_, control, nextId++);

  TabCtrl_SetCurSel(impl_->tab, layout.selectedTab);
  impl_->tabs = &impl_->set.setTabs(
      std::make_unique<Win32Tabs>(impl_->tab, [impl = impl_.get()] { impl->showSelectedPage(); }));
  impl_->showSelectedPage();
  if (!layout.firstFocus.empty()) impl_->focus = impl_->handles.find(layout.firstFocus);
  for (const ControlLayout& control : layout.controls) {
    if (control.buddy.empty() || control.accessKey == 0) continue;
    const auto key = static_cast<char>(std::toupper(static_cast<unsigned char>(control.accessKey)));
    impl_->labelKeys.push_back({key, control.tab, impl_->handles.find(control.buddy)});
  }
}

void Win32Toolkit::focus(std::string_view name) {
  HWND target = impl_->handles.find(name);
  for (const Impl::Placed& p : impl_->placed) {
    if (p.hwnd == target && impl_->tabs != nullptr && p.tab != impl_->tabs->selectedTab())
      impl_->tabs->selectTab(p.tab);
  }
  impl_->focus = target;
  SetFocus(target);
}

void Win32Toolkit::setWindowCaption(const std::string& caption) {
  SetWindowTextW(window(), win32::wideFromUtf8(caption).c_str());
}

std::string Win32Toolkit::windowCaption() const { return windowText(window()); }

ControlSet& Win32Toolkit::controls() { return impl_->set; }

void Win32Toolkit::messageBox(const MessageBoxRequest& request) {
  if (impl_->hook) {
    impl_->hook(request);
    return;
  }
  std::wstring title = win32::wideFromUtf8(request.title.empty() ? windowCaption() : request.title);
  UINT type = MB_OK | static_cast<UINT>(request.icon);
  MessageBoxW(impl_->window, withCrLf(request.text).c_str(), title.c_str(), type);
}

void Win32Toolkit::setMessageBoxHook(MessageBoxHook hook) { impl_->hook = std::move(hook); }

bool Win32Toolkit::askYesNo(const MessageBoxRequest& request) {
  MessageBoxRequest asked = request;
  asked.yesNo = true;
  if (impl_->hook) {
    impl_->hook(asked);
    return impl_->hookAnswer;
  }
  std::wstring title = win32::wideFromUtf8(asked.title.empty() ? windowCaption() : asked.title);
  UINT type = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
  return MessageBoxW(impl_->window, withCrLf(asked.text).c_str(), title.c_str(), type) == IDYES;
}

void Win32Toolkit::setHookAnswer(bool yes) { impl_->hookAnswer = yes; }

void Win32Toolkit::setBusy(bool busy) {
  impl_->busy = busy;
  if (busy) {
    impl_->closeWanted = false;
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
    return;
  }
  POINT point{};
  // The cursor the window's controls show, at once rather than at the next mouse move.
  if (GetCursorPos(&point) != FALSE && impl_->window != nullptr &&
      WindowFromPoint(point) != nullptr) {
    HWND under = WindowFromPoint(point);
    if (under == impl_->window || IsChild(impl_->window, under) != FALSE)
      SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
  if (impl_->closeWanted) {
    impl_->closeWanted = false;
    // After the handler that ran the run has returned.
    if (impl_->window != nullptr) PostMessageW(impl_->window, WM_CLOSE, 0, 0);
  }
}

bool Win32Toolkit::await(Completion& done, std::chrono::milliseconds patience,
                         const Handler& onLongWait) {
  const DWORD thread = GetCurrentThreadId();
  // Any thread may finish the work: a thread message only wakes this loop, and is dropped
  // harmlessly when the loop has ended.
  done.whenFinished([thread] { PostThreadMessageW(thread, WM_NULL, 0, 0); });
  // A window timer, so that it comes also while a loop inside this one (a message box) runs.
  HWND window = impl_->window;
  if (window != nullptr && onLongWait) {
    impl_->longWait = [&done, &onLongWait] {
      if (!done.finished()) onLongWait();
    };
    SetTimer(window, Impl::kLongWaitTimer, static_cast<UINT>(patience.count()), nullptr);
  }
  while (!done.finished() && !impl_->closeWanted) {
    // A wake lost to a loop inside this one costs at most the timeout.
    MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      if (message.message == WM_QUIT) {
        // For the loop of run(), once the run has stopped.
        PostQuitMessage(static_cast<int>(message.wParam));
        impl_->closeWanted = true;
        break;
      }
      dispatch(message);
    }
  }
  if (window != nullptr && IsWindow(window)) KillTimer(window, Impl::kLongWaitTimer);
  impl_->longWait = nullptr;
  done.whenFinished({});
  return !impl_->closeWanted;
}

int Win32Toolkit::run(int showCommand) {
  HWND hwnd = window();
  ShowWindow(hwnd, showCommand);
  UpdateWindow(hwnd);
  impl_->running = true;
  MSG message;
  int exitCode = 0;
  while (true) {
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      exitCode = static_cast<int>(message.wParam);
      break;
    }
    if (got < 0) break;
    dispatch(message);
  }
  impl_->running = false;
  return exitCode;
}

void Win32Toolkit::dispatch(MSG& message) {
  HWND window = impl_->window;
  const bool ours =
      window != nullptr && (message.hwnd == window || IsChild(window, message.hwnd) != FALSE);
  if (ours && message.message == WM_KEYDOWN && message.wParam == VK_TAB && keyHeld(VK_CONTROL) &&
      impl_->tabs != nullptr) {
    // Ctrl+Tab and Ctrl+Shift+Tab switch tabs, whichever control has the focus.
    const int count = TabCtrl_GetItemCount(impl_->tab);
    if (count > 0) {
      const int step = keyHeld(VK_SHIFT) ? count - 1 : 1;
      impl_->tabs->selectTab((impl_->tabs->selectedTab() + step) % count);
      SetFocus(impl_->tab);  // the focused control may be on the page just hidden
    }
    return;
  }
  // The dialog manager moves the focus on from a label's access key only in a dialog box.
  if (ours && message.message == WM_SYSCHAR && impl_->tabs != nullptr) {
    const int selected = impl_->tabs->selectedTab();
    for (const Impl::LabelKey& label : impl_->labelKeys) {
      if (label.tab == selected &&
          static_cast<WPARAM>(label.key) ==
              static_cast<WPARAM>(std::toupper(static_cast<int>(message.wParam)))) {
        SetFocus(label.buddy);
        return;
      }
    }
  }
  // Tab and the arrow keys move between the controls.
  if (ours && IsDialogMessageW(window, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

HWND Win32Toolkit::window() const {
  if (impl_->window == nullptr) throw std::logic_error("the window is not built");
  return impl_->window;
}

HWND Win32Toolkit::control(std::string_view name) const { return impl_->handles.find(name); }

HWND Win32Toolkit::tabControl() const { return impl_->tab; }
double Win32Toolkit::dpi() const { return impl_->dpi; }

}  // namespace profiler
