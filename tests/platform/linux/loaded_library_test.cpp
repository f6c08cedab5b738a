/*
 * Checks that loading a shared library and looking up its functions either succeeds or fails in a
 * way the caller can report, and that libX11's functions sit in one table per process. The last
 * test is skipped where that library is absent.
 */
#include "platform/linux/loaded_library.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/linux/x11_libraries.h"

namespace profiler {
namespace {

TEST(LoadedLibrary, AMissingLibraryIsAFailureThatNamesIt) {
  Expected<void*> missing = loadLibrary("libprofiler-missing-for-a-test.so.1");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
  EXPECT_EQ(missing.error().message.rfind("library: libprofiler-missing-for-a-test.so.1 ", 0), 0u)
      << missing.error().message;
}

TEST(LoadedLibrary, LooksUpTheFunctionsOfALoadedLibrary) {
  Expected<void*> libc = loadLibrary("libc.so.6");
  ASSERT_TRUE(libc.ok()) << libc.error().message;
  decltype(&::strlen) length = nullptr;
  ASSERT_TRUE(lookUp(*libc, "strlen", length));
  EXPECT_EQ(length("four"), 4u);
  // Starts as a valid pointer, so the null seen afterwards must have been written by the failed
  // lookUp.
  decltype(&::strlen) none = &::strlen;
  EXPECT_FALSE(lookUp(*libc, "profiler_no_such_function", none));
  EXPECT_EQ(none, nullptr);
}

TEST(LoadedLibrary, LibX11IsOneTableForTheWholeProcess) {
  const XlibLibrary* first = xlibLibrary();
  if (first == nullptr) GTEST_SKIP() << "libX11.so.6 is not installed";
  EXPECT_EQ(xlibLibrary(), first);
  EXPECT_NE(first->XOpenDisplay, nullptr);
  EXPECT_NE(first->XFree, nullptr);
}

}  // namespace
}  // namespace profiler
