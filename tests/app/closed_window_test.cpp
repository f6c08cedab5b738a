// A window closed while the run waits for the public-IP page: the fetch is cancelled, nothing
// more is asked or written, and the face learns whether the run's threads have ended.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using namespace std::chrono_literals;

/// A window closed during every wait.
class ClosedInTheWait final : public MemoryToolkit {
 public:
  bool await(Completion&, std::chrono::milliseconds, const Handler&) override {
    ++waits;
    return false;
  }
  int waits = 0;
};

/// A page that never comes: the fetch waits until it is cancelled, or, when it does not heed a
/// cancel, until the test lets it go.
class PageThatNeverComes final : public Download {
 public:
  explicit PageThatNeverComes(bool heedsCancel) : heedsCancel_(heedsCancel) {}
  void cancel() override {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled = true;
    changed_.notify_all();
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  void deleteUrlCacheEntry(const std::string&) override {}
  Expected<std::string> downloadToTempFile(const std::string&) override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return released_ || (heedsCancel_ && cancelled); });
    return failure(ErrorKind::Failed, "cancelled: the run was stopped");
  }
  Expected<std::string> readWholeFile(const std::string&) override {
    return failure(ErrorKind::Failed, "no copy");
  }
  Status removeFile(const std::string&) override { return Done{}; }
  bool cancelled = false;  // under mutex_

 private:
  const bool heedsCancel_;
  bool released_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
};

/// Lets the fetch go before the form joins its thread, so that a failed check ends the test.
struct ReleasedAtTheEnd {
  PageThatNeverComes& download;
  ~ReleasedAtTheEnd() { download.release(); }
};

struct Machine {
  explicit Machine(bool heedsCancel) : download(heedsCancel) {}
  fakes::FakePlatform fake;
  PageThatNeverComes download;
  Platform platform = fakes::servicesWith(fake, {.download = &download});
};

TEST(ClosedWindow, CancelsTheFetchWritesNothingAndItsThreadsEnd) {
  Machine machine(/*heedsCancel=*/true);
  ClosedInTheWait toolkit;
  toolkit.build(form1Layout());
  Form1 form(toolkit, machine.platform, Settings{}, Form1Options{std::string("/out"), false, {}});
  ReleasedAtTheEnd released{machine.download};
  toolkit.textBox("txtName").setText("Jane");
  toolkit.textBox("txtProblem").setText("Crashes");
  toolkit.button("cmdCreate").click();

  EXPECT_EQ(form.outcome(), ReportOutcome::Stopped);
  EXPECT_EQ(toolkit.waits, 1) << "the run went on to another wait after the close";
  EXPECT_TRUE(machine.fake.files.placements.empty()) << "a file was written or removed";
  EXPECT_TRUE(machine.fake.files.written.empty());
  EXPECT_TRUE(toolkit.messages().empty()) << "a closed window raises no box";
  EXPECT_TRUE(form.workersEndWithin(5s)) << "the fetch was not cancelled";
}

TEST(ClosedWindow, AFetchThatDoesNotEndIsToldToTheFace) {
  Machine machine(/*heedsCancel=*/false);
  ClosedInTheWait toolkit;
  toolkit.build(form1Layout());
  Form1 form(toolkit, machine.platform, Settings{}, Form1Options{std::string("/out"), false, {}});
  toolkit.textBox("txtName").setText("Jane");
  toolkit.textBox("txtProblem").setText("Crashes");
  toolkit.button("cmdCreate").click();

  EXPECT_EQ(form.outcome(), ReportOutcome::Stopped);
  EXPECT_FALSE(form.workersEndWithin(50ms));
  machine.download.release();
  EXPECT_TRUE(form.workersEndWithin(20s));
}

}  // namespace
}  // namespace profiler
