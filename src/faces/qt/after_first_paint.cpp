#include "faces/qt/after_first_paint.h"

#include <QEvent>
#include <QTimer>

namespace profiler {

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    // Queued: the paint finishes, and reaches the screen, first.
    QTimer::singleShot(0, this, [this] { then_(); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace profiler
