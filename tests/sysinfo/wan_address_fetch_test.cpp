/*
 * Pins down how a fetch hands over its outcome: the function given to the constructor starts
 * without being asked, and take() delivers its held log lines together with its value or its
 * exception. A second take() yields nothing, and leaving the scope without taking waits for the
 * function to end.
 */
#include "sysinfo/wan_address_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace profiler {
namespace {

TEST(WanAddressFetch, RunsAtOnceAndHoldsItsLogLinesUntilTaken) {
  std::atomic<bool> done{false};
  WanAddressFetch fetch([&](const DebugLog& log) -> std::optional<std::string> {
    log("first");
    log("second");
    done = true;
    return std::string("192.0.2.1");
  });
  // Gives up after 1000 sleeps of 5 ms, about five seconds, so a fetch that starts only on take()
  // fails the next check instead of hanging.
  for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(done.load()) << "the fetch waited to be taken";

  std::vector<std::string> log;
  EXPECT_EQ(fetch.take([&](std::string_view line) { log.emplace_back(line); }), "192.0.2.1");
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(fetch.take({}), std::nullopt) << "taken twice";
}

TEST(WanAddressFetch, AFailureInsideShowsWhereItIsTaken) {
  WanAddressFetch fetch([](const DebugLog& log) -> std::optional<std::string> {
    log("before the failure");
    throw std::runtime_error("fetch broke");
  });
  std::vector<std::string> log;
  EXPECT_THROW(fetch.take([&](std::string_view line) { log.emplace_back(line); }),
               std::runtime_error);
  EXPECT_EQ(log, std::vector<std::string>{"before the failure"});
}

TEST(WanAddressFetch, NeverTakenIsWaitedFor) {
  std::atomic<bool> finished{false};
  {
    // The fetch has a scope of its own, so the flag is read after its destructor; without waiting
    // there, the 20 ms sleep would leave the flag false.
    WanAddressFetch fetch([&](const DebugLog&) -> std::optional<std::string> {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      finished = true;
      return std::nullopt;
    });
  }
  EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace profiler
