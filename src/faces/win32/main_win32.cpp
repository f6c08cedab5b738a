// computer-profiler.exe: the window, or with --report the headless report. A window program has
// no console of its own: for --report, --help and --version it writes to the console of the
// command prompt that started it, or to the files and pipes its standard handles already are.

#include <windows.h>
// Needs the types of windows.h above.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/form_layout.h"
#include "app/headless_report.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "faces/face_choice.h"
#include "faces/win32/win32_toolkit.h"
#include "platform/environment/environment.h"
#include "platform/platform.h"
#include "platform/win32/text.h"

namespace {

std::vector<std::string> argumentsAfterProgram() {
  std::vector<std::string> args;
  int count = 0;
  // The wide command line: argv would hold the ANSI code page and lose other characters.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(profiler::win32::utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

bool isUsable(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Standard handles that already lead somewhere (a file, a pipe, a console) stay as they are;
// the others are pointed at the console of the parent process, when it has one.
void connectToParentConsole() {
  const bool out = isUsable(STD_OUTPUT_HANDLE);
  const bool err = isUsable(STD_ERROR_HANDLE);
  const bool in = isUsable(STD_INPUT_HANDLE);
  if (out && err && in) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  FILE* ignored = nullptr;
  if (!out) ignored = std::freopen("CONOUT$", "w", stdout);
  if (!err) ignored = std::freopen("CONOUT$", "w", stderr);
  if (!in) ignored = std::freopen("CONIN$", "r", stdin);
  (void)ignored;
  std::ios::sync_with_stdio(true);
  std::cout.clear();
  std::cerr.clear();
  std::cin.clear();
}

// Asked once a write to standard output failed: a pipe's write fails only when its reader has
// closed it (ERROR_NO_DATA, ERROR_BROKEN_PIPE); a file or a console that fails is a failure.
bool standardOutputReaderGone() {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  return output != nullptr && output != INVALID_HANDLE_VALUE &&
         GetFileType(output) == FILE_TYPE_PIPE;
}

bool inputIsConsole() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return input != nullptr && input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode);
}

int runWindow(profiler::Platform& platform, int showCommand) {
  profiler::Win32Toolkit toolkit;
  toolkit.build(profiler::form1Layout());
  profiler::Form1Options options;
  options.warn = [](std::string_view line) {
    std::cerr << "computer-profiler: " << line << '\n' << std::flush;
  };
  profiler::Form1 form(toolkit, platform, profiler::Settings::fromEnvironment(platform.environment),
                       std::move(options));
  form.Load();
  const int code = toolkit.run(showCommand);
  if (!form.workersEndWithin(profiler::kWorkAfterClose)) {
    // A thread still fetches the page or asks the system with this Form1 and the platform: the
    // process ends without destroying them, and without running any library's clean-up on a
    // thread ended in its midst, rather than wait for it.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
  }
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  std::vector<std::string> args = argumentsAfterProgram();
  const profiler::FaceChoice choice =
      profiler::chooseFace(args, profiler::CommandLineStyle::Windows);
  if (choice.action == profiler::FaceAction::Window) {
    auto host = profiler::makeHostPlatform();
    return runWindow(host->services(), showCommand);
  }

  connectToParentConsole();
  // What the program prints ends its lines with LF, as on Linux: a JSON line read into a
  // database is then the same bytes from either system. The C library's text mode would make
  // each LF a CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  if (choice.action != profiler::FaceAction::Headless)
    return profiler::answerWithText(choice, std::cout, std::cerr);
  auto host = profiler::makeHostPlatform();
  int code = profiler::runHeadlessReport(
      args, host->services(),
      {std::cin, std::cout, std::cerr, inputIsConsole(), standardOutputReaderGone});
  std::cout.flush();
  std::cerr.flush();
  return code;
}
