#pragma once
// The end of a piece of work that runs on another thread, which the window's thread awaits
// without blocking its events: the worker says finish(), the waiter is woken through
// whenFinished() or blocks in wait().

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace profiler {

class Completion {
 public:
  /// Marks the work finished and runs the notification, if one was set, on this thread. Once.
  void finish() {
    std::function<void()> notify;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (finished_) return;
      finished_ = true;
      notify = std::move(notify_);
    }
    changed_.notify_all();
    if (notify) notify();
  }
  bool finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
  }
  /// Blocks until finish().
  void wait() const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return finished_; });
  }
  /// Blocks until finish() or until `bound` has passed; whether it was finished.
  bool waitFor(std::chrono::milliseconds bound) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, bound, [this] { return finished_; });
  }
  /// `notify` runs once, on the thread that finishes the work, or at once on this thread when it
  /// has finished already; it may be called from any thread, so it only wakes the waiter.
  void whenFinished(std::function<void()> notify) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!finished_) {
        notify_ = std::move(notify);
        return;
      }
    }
    if (notify) notify();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool finished_ = false;
  std::function<void()> notify_;
};

}  // namespace profiler
