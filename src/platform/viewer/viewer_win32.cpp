#include "platform/viewer/viewer_win32.h"

#include <windows.h>

#include "platform/win32/error.h"
#include "platform/win32/text.h"

namespace profiler {

std::wstring notepadCommandLine(const std::string& path) {
  // Windows file names hold no '"', so quoting the path whole is enough; a trailing backslash
  // would escape the closing quote, and a file path has none.
  return L"notepad.exe \"" + win32::wideFromUtf8(path) + L"\"";
}

std::wstring explorerSelectCommandLine(const std::string& path) {
  return L"explorer.exe /select,\"" + win32::wideFromUtf8(path) + L"\"";
}

namespace {

Status start(std::wstring commandLine, WORD showWindow) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showWindow;
  PROCESS_INFORMATION process{};
  // CreateProcess itself, never a shell: the path is data, not a command.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return win32::lastError();
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return Done{};
}

}  // namespace

// CreateProcess says at once whether the program started.
ViewerStarted Win32Viewer::open(const std::string& path) {
  return startedWith(start(notepadCommandLine(path), SW_SHOWMINIMIZED));  // 2
}

ViewerStarted Win32Viewer::openFolderOf(const std::string& path) {
  return startedWith(start(explorerSelectCommandLine(path), SW_SHOWNORMAL));
}

std::string Win32Viewer::viewerName() { return "notepad.exe"; }

}  // namespace profiler
