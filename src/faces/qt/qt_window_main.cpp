// computer-profiler-window: the Qt window. computer-profiler starts it when a display is there.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "faces/qt/qt_toolkit.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// PROFILER_TIMING=1 prints to standard error the milliseconds from main to the window's first
/// paint; PROFILER_TIMING=press then types a name and a problem, presses "Create Problem File",
/// prints the milliseconds until the report is written and quits (bench/run-bench.py).
class TimingProbe final : public QObject {
 public:
  TimingProbe(Clock::time_point start, bool press, profiler::Toolkit& toolkit)
      : start_(start), press_(press), toolkit_(toolkit) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      // Reported once the paint is done, from the event loop.
      QTimer::singleShot(0, this, [this] { afterFirstPaint(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void afterFirstPaint() {
    std::fprintf(stderr, "first paint: %.2f ms\n", millisecondsSince(start_));
    std::fflush(stderr);
    if (!press_) return;
    toolkit_.textBox("txtName").setText("Bench Mark");
    toolkit_.textBox("txtProblem").setText("Timing");
    Clock::time_point pressed = Clock::now();
    toolkit_.button("cmdCreate").click();
    std::fprintf(stderr, "report written: %.2f ms\n", millisecondsSince(pressed));
    std::fflush(stderr);
    QCoreApplication::quit();
  }

  Clock::time_point start_;
  bool press_;
  profiler::Toolkit& toolkit_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Clock::time_point start = Clock::now();
  const char* timing = std::getenv("PROFILER_TIMING");
  bool timed = timing != nullptr && *timing != '\0' && std::strcmp(timing, "0") != 0;
  bool press = timed && std::strcmp(timing, "press") == 0;

  QApplication application(argc, argv);
  auto host = profiler::makeHostPlatform();
  profiler::Platform& platform = host->services();

  profiler::QtToolkit toolkit;
  toolkit.build(profiler::form1Layout());
  profiler::Form1Options options;
  if (press) {
    // The report goes where the bench says, and no viewer is started for it.
    if (const char* folder = std::getenv("PROFILER_TIMING_OUTPUT")) options.outputFolder = folder;
    options.openViewer = false;
  }
  profiler::Form1 form(toolkit, platform, profiler::Settings::fromEnvironment(platform.environment),
                       options);
  form.Load();
  TimingProbe probe(start, press, toolkit);
  if (timed) toolkit.window().installEventFilter(&probe);
  toolkit.window().show();
  return application.exec();
}
