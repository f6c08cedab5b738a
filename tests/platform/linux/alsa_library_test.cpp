// alsa-lib is loaded when the sound devices are first asked for.

#include "platform/linux/alsa_library.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace profiler {
namespace {

// A machine without alsa-lib, or with a library of that name that lacks a function, has no sound
// devices rather than a program that does not start.
TEST(AlsaLibrary, AMissingOrIncompleteLibraryLoadsNothing) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {{"missing", "libasound-not-installed.so.2"},
                        {"another library", "libm.so.6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadAlsaLibrary(c.file), nullptr);
  }
}

TEST(AlsaLibrary, TheInstalledLibraryAnswers) {
  const AlsaLibrary* alsa = alsaLibrary();
  ASSERT_NE(alsa, nullptr) << "libasound2 is a dependency of the package";
  EXPECT_EQ(alsaLibrary(), alsa) << "loaded once";
  EXPECT_EQ(std::string(alsa->snd_strerror(-ENOENT)), "No such file or directory");
  EXPECT_GT(alsa->snd_pcm_info_sizeof(), 0u);
}

}  // namespace
}  // namespace profiler
