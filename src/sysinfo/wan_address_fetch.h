#pragma once
// The public address fetched on a thread of its own while the rest of the report is gathered:
// on a real network the page is most of a run's time.

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/completion.h"
#include "common/run_step.h"

namespace profiler {

class WanAddressFetch {
 public:
  using Fetch = std::function<std::optional<std::string>(const DebugLog& log)>;

  /// Starts `fetch` at once on a thread of its own (in the caller's thread, later, when no
  /// thread can be had). The lines it logs are held back until `take`.
  explicit WanAddressFetch(Fetch fetch);
  /// Waits for the thread when the result was never taken.
  ~WanAddressFetch();
  WanAddressFetch(const WanAddressFetch&) = delete;
  WanAddressFetch& operator=(const WanAddressFetch&) = delete;

  /// Waits for the fetch, gives its held lines to `log` in their order and returns its result;
  /// a failure inside the fetch is thrown here. Once only.
  std::optional<std::string> take(const DebugLog& log);

  /// Whether the fetch has ended, so that take() would not wait.
  bool finished() const { return finished_.load(); }
  /// Whether the fetch runs on a thread of its own, so that done() finishes without take().
  bool runsAside() const { return aside_; }
  /// Finished when the fetch on its own thread has ended.
  Completion& done() { return done_; }

 private:
  void run();

  Fetch fetch_;
  std::thread thread_;
  std::optional<std::string> result_;
  std::vector<std::string> lines_;
  std::exception_ptr failure_;
  bool taken_ = false;
  std::atomic<bool> finished_{false};
  bool aside_ = false;
  Completion done_;
};

}  // namespace profiler
