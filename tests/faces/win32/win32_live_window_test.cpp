// The Win32 window during a run whose public-IP page answers late: it stays alive, says what it
// waits for, and a close in the wait leaves no file behind. Under Wine, the window on Xvfb.

// Windows Sockets 2 before windows.h.
#include "support/loopback_page.h"
// Needs winsock2.h above.
#include <windows.h>
// Needs the types of windows.h above.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "app/form_layout.h"
#include "faces/live_window_run.h"
#include "faces/win32/screen_turn.h"
#include "faces/win32/win32_toolkit.h"
#include "fakes/fake_platform.h"
#include "platform/download/download_win32.h"
#include "platform/text_file/text_file_win32.h"
#include "platform/win32/text.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

using namespace std::chrono_literals;

// The fake machine, with the real download and the real files, so that the page is fetched over
// loopback and the report and its temporary file are on disk.
struct LoopbackMachine {
  fakes::FakePlatform fake;
  Win32Download download;
  Win32TextFiles files;
  Platform platform = fakes::servicesWith(fake, {.files = &files, .download = &download});
};

// The functions due on the window's test timers, by timer id.
constexpr UINT_PTR kFirstTestTimer = 0x7000;
std::map<UINT_PTR, std::function<void()>>& dueOnTimer() {
  static std::map<UINT_PTR, std::function<void()>> due;
  return due;
}

int paints = 0;
// Beside the window's own procedure: counts its paints and runs the test's timers.
LRESULT CALLBACK testHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
  if (message == WM_PAINT) ++paints;
  if (message == WM_TIMER && wParam >= kFirstTestTimer) {
    KillTimer(hwnd, wParam);
    auto found = dueOnTimer().find(wParam);
    if (found != dueOnTimer().end()) {
      std::function<void()> f = std::move(found->second);
      dueOnTimer().erase(found);
      f();
    }
    return 0;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

std::string textOf(HWND hwnd) {
  wchar_t buffer[512] = {};
  GetWindowTextW(hwnd, buffer, 512);
  return win32::utf8FromWide(buffer);
}

// One shown window and the hooks the run's checks use.
struct ShownWindow {
  test::ScreenTurn turn;  // first: held until the window is gone
  Win32Toolkit toolkit;
  test::LiveWindow live;
  HWND hwnd = nullptr;  // kept: the toolkit forgets it once the window is destroyed

  ShownWindow() {
    toolkit.build(form1Layout());
    hwnd = toolkit.window();
    toolkit.setMessageBoxHook([](const MessageBoxRequest&) {});
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    SetWindowSubclass(hwnd, &testHooks, 1, 0);
    live.soon = [this](std::function<void()> f) {
      static UINT_PTR next = kFirstTestTimer;
      dueOnTimer()[next] = std::move(f);
      SetTimer(hwnd, next++, 1, nullptr);
    };
    live.settle = [this](const std::function<bool()>& condition) {
      for (int i = 0; i < 2000; ++i) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) toolkit.dispatch(message);
        if (condition()) return true;
        Sleep(10);
      }
      return false;
    };
    live.statusText = [this] { return textOf(toolkit.control(control::kRunStatus)); };
    live.createEnabled = [this] { return IsWindowEnabled(toolkit.control(control::kCreate)) != 0; };
    live.busyCursor = [this] {
      // What the window answers for the mouse over the name box.
      HWND name = toolkit.control(control::kName);
      SendMessageW(name, WM_SETCURSOR, reinterpret_cast<WPARAM>(name),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      return GetCursor() == LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));  // IDC_WAIT
    };
    live.repaints = [this] {
      const int before = paints;
      InvalidateRect(hwnd, nullptr, TRUE);
      return live.settle([&] { return paints > before; });
    };
    live.pressCreate = [this] { SendMessageW(toolkit.control(control::kCreate), BM_CLICK, 0, 0); };
    live.close = [this] { SendMessageW(hwnd, WM_CLOSE, 0, 0); };
  }
  ~ShownWindow() {
    if (IsWindow(hwnd)) RemoveWindowSubclass(hwnd, &testHooks, 1);
  }
};

TEST(Win32LiveWindow, AnswersWhileThePageIsAwaitedAndWritesTheSameReport) {
  test::TempFolder folder;
  LoopbackMachine machine;
  test::LiveRun late;
  {
    ShownWindow window;
    late = test::runWithPageAfter(window.toolkit, window.live, machine.platform, folder.path(),
                                  2000ms);
  }
  test::expectAliveThroughTheWait(late);

  test::LiveRun atOnce;
  {
    ShownWindow window;
    atOnce =
        test::runWithPageAfter(window.toolkit, window.live, machine.platform, folder.path(), 0ms);
  }
  EXPECT_EQ(atOnce.outcome, ReportOutcome::Written);
  EXPECT_EQ(late.report, atOnce.report);
}

TEST(Win32LiveWindow, ClosingTheWindowInTheWaitLeavesNoReportAndNoTemporaryFile) {
  test::TempFolder folder;
  LoopbackMachine machine;
  ShownWindow window;
  test::LiveRun run = test::runWithPageAfter(window.toolkit, window.live, machine.platform,
                                             folder.path(), 2000ms, /*closeInWait=*/true);
  ASSERT_TRUE(run.seen.checked);
  EXPECT_EQ(run.outcome, ReportOutcome::Stopped);
  EXPECT_EQ(run.report, "");
  EXPECT_TRUE(run.filesLeft.empty()) << run.filesLeft.front();
  // The window closes once the run has stopped.
  EXPECT_TRUE(window.live.settle([&] { return IsWindow(window.hwnd) == FALSE; }));
}

}  // namespace
}  // namespace profiler
