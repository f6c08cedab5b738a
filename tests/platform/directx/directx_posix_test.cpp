/*
 * Checks that asking for the DirectX version on a POSIX system fails as NotSupported, with a
 * message that names DirectX.
 */
#include "platform/directx/directx_posix.h"

#include <gtest/gtest.h>

#include <string>

namespace profiler {
namespace {

TEST(PosixDirectX, IsNotSupported) {
  Expected<std::string> version = PosixDirectX().directXVersion();
  ASSERT_FALSE(version);
  EXPECT_EQ(version.error().kind, ErrorKind::NotSupported);
  EXPECT_NE(version.error().message.find("DirectX"), std::string::npos) << version.error().message;
}

}  // namespace
}  // namespace profiler
