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

bool inputIsConsole() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return input != nullptr && input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode);
}

int runWindow(profiler::Platform& platform, int showCommand) {
  profiler::Win32Toolkit toolkit;
  toolkit.build(profiler::form1Layout());
  profiler::Form1 form(toolkit, platform,
                       profiler::Settings::fromEnvironment(platform.environment));
  form.Load();
  return toolkit.run(showCommand);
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
  int code = profiler::runHeadlessReport(args, host->services(),
                                         {std::cin, std::cout, std::cerr, inputIsConsole()});
  std::cout.flush();
  std::cerr.flush();
  return code;
}
