// A report run against a public-IP page that answers late, in a face's real window: what the
// window shows and does while the run waits, checked from inside the wait as its user would see
// it. The Qt and the Win32 face tests drive it through their own hooks.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/control_names.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "platform/platform.h"
#include "support/loopback_page.h"
#include "toolkit/toolkit.h"

namespace profiler::test {

/// What a face's test can do to its window and read from it, through the face's own widgets.
struct LiveWindow {
  /// Runs the function once, the next time the window's events are handled.
  std::function<void(std::function<void()>)> soon;
  /// Handles the window's events until the condition holds; false when it still does not after
  /// 20 s.
  std::function<bool(const std::function<bool()>&)> settle;
  std::function<std::string()> statusText;
  std::function<bool()> createEnabled;
  std::function<bool()> busyCursor;
  /// Asks the window to repaint and handles events until it has painted; false when it has not
  /// after 20 s.
  std::function<bool()> repaints;
  /// Presses "Create Problem File" as a user does; returns when the press has been handled.
  std::function<void()> pressCreate;
  /// Closes the window as a user does (its close button).
  std::function<void()> close;
};

/// What the wait looked like.
struct SeenDuringWait {
  bool checked = false;
  bool statusShown = false;
  bool busyCursor = false;
  bool createDisabled = false;
  bool repainted = false;
  bool runningAfterSecondPress = false;
  int requestsAfterSecondPress = 0;
};

struct LiveRun {
  SeenDuringWait seen;
  ReportOutcome outcome = ReportOutcome::NotRun;
  std::string report;
  int requests = 0;
  std::string statusAfter;
  bool busyAfter = true;
  std::vector<std::string> filesLeft;  ///< in the report folder, after the run
};

/// Runs a report in `folder` with the page answering after `delay`; with `closeInWait`, the
/// window is closed while the run waits.
inline LiveRun runWithPageAfter(Toolkit& toolkit, LiveWindow& window, Platform& platform,
                                const std::filesystem::path& folder,
                                std::chrono::milliseconds delay, bool closeInWait = false) {
  LoopbackPage page("203.0.113.77", delay);
  Settings settings;
  settings.publicIpHost = page.host();
  Form1Options options;
  options.outputFolder = folder.string();
  options.openViewer = false;
  Form1 form(toolkit, platform, settings, options);
  form.Load();
  toolkit.textBox(control::kName).setText("Jane Q Doe");
  toolkit.textBox(control::kProblem).setText("The page answers late");

  LiveRun run;
  if (delay.count() > 0) {
    window.soon([&] {
      SeenDuringWait& seen = run.seen;
      seen.statusShown = window.settle([&] { return window.statusText() == kWaitingForAddress; });
      seen.busyCursor = window.busyCursor();
      seen.createDisabled = !window.createEnabled();
      seen.repainted = window.repaints();
      window.pressCreate();
      window.settle([] { return true; });
      seen.runningAfterSecondPress = form.running();
      seen.requestsAfterSecondPress = page.requests();
      if (closeInWait) window.close();
      seen.checked = true;
    });
  }
  window.pressCreate();
  // The run is over when the press has been handled; a close waits for the events after it.
  window.settle([&] { return !form.running(); });
  run.outcome = form.outcome();
  run.report = form.reportText();
  run.requests = page.requests();
  run.statusAfter = window.statusText();
  run.busyAfter = window.busyCursor();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    run.filesLeft.push_back(entry.path().filename().string());
  return run;
}

/// What a run against a page that answers late shows in either face: alive through the wait,
/// its one request, a whole report, nothing left busy.
inline void expectAliveThroughTheWait(const LiveRun& late) {
  ASSERT_TRUE(late.seen.checked);
  EXPECT_TRUE(late.seen.statusShown);
  EXPECT_TRUE(late.seen.busyCursor);
  EXPECT_TRUE(late.seen.createDisabled);
  EXPECT_TRUE(late.seen.repainted);
  // The second press started nothing: the first run still waits, for its one request.
  EXPECT_TRUE(late.seen.runningAfterSecondPress);
  EXPECT_EQ(late.seen.requestsAfterSecondPress, 1);
  EXPECT_EQ(late.requests, 1);
  EXPECT_EQ(late.outcome, ReportOutcome::Written);
  EXPECT_EQ(late.statusAfter, "");
  EXPECT_FALSE(late.busyAfter);
  EXPECT_NE(late.report.find("203.0.113.77"), std::string::npos);
}

}  // namespace profiler::test
