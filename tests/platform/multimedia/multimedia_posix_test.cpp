// The sound devices' library is loaded when they are first asked for, or when prepared.

#include "platform/multimedia/multimedia_posix.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "support/scoped_environment.h"
#include "support/slow_library_load.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

// A report run loads libcurl on a thread of its own while it lists the mixer: once prepared, the
// devices are read without a load of their own, which would wait for libcurl's whole load.
TEST(PosixMultimedia, APreparedMixerDoesNotWaitForALibraryAnotherThreadIsLoading) {
  test::TempFolder noServer;  // no sound server's socket: no plugin to load for "default"
  test::ScopedEnvironmentVariable runtime("XDG_RUNTIME_DIR", noServer.string());
  test::ScopedEnvironmentVariable named("PULSE_SERVER", std::nullopt);
  PosixMultimedia multimedia;
  multimedia.prepare();
  test::SlowLibraryLoad slow(PROFILER_SLOW_LIBRARY);
  ASSERT_TRUE(slow.started()) << "the slow library never started loading";

  auto asked =
      std::async(std::launch::async, [&] { return multimedia.deviceCount(device_kind::kMixer); });
  const bool answered = asked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  slow.release();
  EXPECT_TRUE(answered) << "the mixer waited for the library being loaded";
  asked.get();
}

}  // namespace
}  // namespace profiler
