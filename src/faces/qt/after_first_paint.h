#pragma once
// Work that waits until a window is on the screen: a window that shows late looks broken.

#include <QObject>
#include <functional>

class QEvent;

namespace profiler {

/// Runs `then` once, from the event loop, after the first paint of the widget it filters.
class AfterFirstPaint final : public QObject {
 public:
  explicit AfterFirstPaint(std::function<void()> then, QObject* parent = nullptr)
      : QObject(parent), then_(std::move(then)) {}

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> then_;
  bool painted_ = false;
};

}  // namespace profiler
