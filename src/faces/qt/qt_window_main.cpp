// computer-profiler-window: the Qt window. computer-profiler starts it when a display is there.

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/headless_report.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "faces/linux_display/display_check.h"
#include "faces/qt/after_first_paint.h"
#include "faces/qt/qt_toolkit.h"
#include "platform/download/download.h"
#include "platform/multimedia/multimedia.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// PROFILER_TIMING=1 prints to standard error the milliseconds from main to the window's first
/// paint; PROFILER_TIMING=paint then quits (for profilers); PROFILER_TIMING=press then types a name
/// and a problem, presses "Create Problem File", prints the milliseconds until the report is
/// written and quits (bench/run-bench.py).
void reportFirstPaint(Clock::time_point start) {
  std::fprintf(stderr, "first paint: %.2f ms\n", millisecondsSince(start));
  std::fflush(stderr);
}

void pressAndReport(profiler::Toolkit& toolkit) {
  toolkit.textBox(profiler::control::kName).setText("Bench Mark");
  toolkit.textBox(profiler::control::kProblem).setText("Timing");
  Clock::time_point pressed = Clock::now();
  toolkit.button(profiler::control::kCreate).click();
  std::fprintf(stderr, "report written: %.2f ms\n", millisecondsSince(pressed));
  std::fflush(stderr);
  QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
  Clock::time_point start = Clock::now();
  const char* timing = std::getenv("PROFILER_TIMING");
  bool timed = timing != nullptr && *timing != '\0' && std::strcmp(timing, "0") != 0;
  bool press = timed && std::strcmp(timing, "press") == 0;
  bool quitAfterPaint = timed && std::strcmp(timing, "paint") == 0;

  // At 144 DPI a scale of 1.5 draws one-pixel frames between device pixels, and the right and
  // bottom edges of the lists' frames fall away: whole scales only, the rest of the DPI in the
  // fonts and the layout's twips.
  // Started by hand without a display that answers, Qt would abort: say what to do instead.
  if (auto problem = profiler::windowDisplayProblem("computer-profiler-window")) {
    std::fputs(problem->c_str(), stderr);
    return profiler::kExitUsage;
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  QApplication application(argc, argv);
  auto host = profiler::makeHostPlatform();
  profiler::Platform& platform = host->services();

  profiler::QtToolkit toolkit;
  toolkit.build(profiler::form1Layout());
  profiler::Form1Options options;
  options.warn = [](std::string_view line) {
    std::fprintf(stderr, "computer-profiler: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
  };
  if (press) {
    // The report goes where the bench says, and no viewer is started for it.
    if (const char* folder = std::getenv("PROFILER_TIMING_OUTPUT")) options.outputFolder = folder;
    options.openViewer = false;
  }
  profiler::Form1 form(toolkit, platform, profiler::Settings::fromEnvironment(platform.environment),
                       options);
  form.Load();
  // What waits until the window is on the screen: a window that shows late looks broken.
  profiler::AfterFirstPaint afterFirstPaint([&] {
    if (timed) reportFirstPaint(start);
    // The sound library first, on this thread: loaded while the HTTP library loads on a thread of
    // its own, it would wait for that whole load, and the window with it.
    platform.multimedia.prepare();
    platform.download.prepare();
    if (press) {
      pressAndReport(toolkit);
    } else if (quitAfterPaint) {
      QCoreApplication::quit();
    }
  });
  toolkit.window().installEventFilter(&afterFirstPaint);
  toolkit.window().show();
  const int code = application.exec();
  if (!form.workersEndWithin(profiler::kWorkAfterClose)) {
    // A thread still asks the system (a name lookup, a sound server) with this Form1 and the
    // platform: the process ends without destroying them, rather than wait for it.
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
