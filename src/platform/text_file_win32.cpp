/*
 * Writes a report straight to its final name on Windows. CREATE_ALWAYS empties an existing file at
 * creation, append gathers UTF-8 in memory, and close picks the encoding from the complete text
 * before writing it. Without close, the destructor releases the handle and the text is dropped.
 */
#include "platform/text_file_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32_error.h"
#include "platform/win32_text.h"

namespace profiler {
namespace {

class Win32OutputFile final : public OutputTextFile {
 public:
  explicit Win32OutputFile(HANDLE file) : file_(file) {}
  ~Win32OutputFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  void append(std::string_view utf8) override { text_.append(utf8); }

  Status close() override {
    if (file_ == INVALID_HANDLE_VALUE)
      return failure(ErrorKind::Failed, "the file is already closed");
    // The encoding depends on the whole text, so it is written at once when complete.
    const std::string bytes = windowsReportBytes(text_, win32::ansiCodePage());
    DWORD error = ERROR_SUCCESS;
    size_t done = 0;
    // Each round advances by what was really written, not by the size asked for. Zero bytes
    // written counts as failure, as the loop would otherwise never end.
    while (done < bytes.size()) {
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
        error = GetLastError();
        break;
      }
      done += written;
    }
    // A close error is reported only if writing succeeded, so the first cause is kept.
    if (!CloseHandle(file_) && error == ERROR_SUCCESS) error = GetLastError();
    file_ = INVALID_HANDLE_VALUE;
    text_.clear();
    if (error != ERROR_SUCCESS) return win32::errorFromCode(error);
    return Done{};
  }

 private:
  HANDLE file_;
  std::string text_;
};

}  // namespace

std::string windowsReportBytes(std::string_view utf8, unsigned ansiCodePage) {
  if (auto ansi = win32::ansiFromUtf8Exact(utf8, ansiCodePage)) return *ansi;
  // Invalid UTF-8 from the machine becomes U+FFFD rather than bytes no editor can read.
  return "\xEF\xBB\xBF" + win32::utf8FromWide(win32::wideFromUtf8(utf8));
}

Expected<std::unique_ptr<OutputTextFile>> Win32TextFiles::createOrTruncate(
    const std::string& path) {
  // Other programs may read the file while it is open here, but not write to it.
  HANDLE file = CreateFileW(win32::wideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                            nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32::lastError();
  return std::unique_ptr<OutputTextFile>(std::make_unique<Win32OutputFile>(file));
}

}  // namespace profiler
