// The yardstick for the window's start: a Qt Widgets window with one label, timed the way
// computer-profiler-window times itself (PROFILER_TIMING): main to the first paint, printed to
// standard error, then it quits.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

class FirstPaint final : public QObject {
 public:
  explicit FirstPaint(Clock::time_point start) : start_(start) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, this, [this] {
        std::fprintf(stderr, "first paint: %.2f ms\n",
                     std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
        std::fflush(stderr);
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Clock::time_point start_;
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Clock::time_point start = Clock::now();
  QApplication application(argc, argv);
  QLabel label("Computer Profiler");
  FirstPaint probe(start);
  label.installEventFilter(&probe);
  label.show();
  return application.exec();
}
