// The Qt window during a run whose public-IP page answers late: it stays alive, says what it
// waits for, and a close in the wait leaves no file behind.

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "app/form_layout.h"
#include "faces/live_window_run.h"
#include "faces/qt/qt_toolkit.h"
#include "fakes/fake_platform.h"
#include "platform/download/download_posix.h"
#include "platform/text_file/text_file_posix.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

using namespace std::chrono_literals;

// Counts the paint events a widget gets.
class PaintCounter final : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// The fake machine, with the real download and the real files, so that the page is fetched over
// loopback and the report and its temporary file are on disk.
struct LoopbackMachine {
  fakes::FakePlatform fake;
  PosixDownload download;
  PosixTextFiles files;
  Platform platform = fakes::servicesWith(fake, {.files = &files, .download = &download});
  LoopbackMachine() { fake.runtime.separator = '/'; }
};

// One shown window and the hooks the run's checks use.
struct ShownWindow {
  QtToolkit toolkit;
  PaintCounter painted;
  test::LiveWindow live;

  ShownWindow() {
    toolkit.build(form1Layout());
    toolkit.window().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&toolkit.window()));
    toolkit.window().installEventFilter(&painted);
    live.soon = [](std::function<void()> f) { QTimer::singleShot(0, std::move(f)); };
    live.settle = [](const std::function<bool()>& condition) {
      return QTest::qWaitFor(condition, 20000);
    };
    live.statusText = [this] {
      return static_cast<QLabel&>(toolkit.widget(control::kRunStatus)).text().toStdString();
    };
    live.createEnabled = [this] { return toolkit.widget(control::kCreate).isEnabled(); };
    live.busyCursor = [] {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    };
    live.repaints = [this] {
      const int before = painted.paints;
      toolkit.window().update();
      return QTest::qWaitFor([&] { return painted.paints > before; }, 20000);
    };
    live.pressCreate = [this] {
      QTest::mouseClick(&toolkit.widget(control::kCreate), Qt::LeftButton);
    };
    live.close = [this] { toolkit.window().close(); };
  }
};

TEST(QtLiveWindow, AnswersWhileThePageIsAwaitedAndWritesTheSameReport) {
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

TEST(QtLiveWindow, ClosingTheWindowInTheWaitLeavesNoReportAndNoTemporaryFile) {
  test::TempFolder folder;
  LoopbackMachine machine;
  ShownWindow window;
  test::LiveRun run = test::runWithPageAfter(window.toolkit, window.live, machine.platform,
                                             folder.path(), 2000ms, /*closeInWait=*/true);
  ASSERT_TRUE(run.seen.checked);
  EXPECT_EQ(run.outcome, ReportOutcome::Stopped);
  EXPECT_EQ(run.report, "");
  EXPECT_TRUE(run.filesLeft.empty()) << run.filesLeft.front();
  EXPECT_FALSE(run.busyAfter);
  // The window closes once the run has stopped.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.toolkit.window().isVisible(); }, 20000));
}

}  // namespace
}  // namespace profiler
