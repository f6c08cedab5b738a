/*
 * Checks how a DirectX version text becomes a release name, at three levels: the bare lookup, the
 * function that asks a DirectX source for the text, and the form method that uses its platform's
 * source. The source is a fake with an optional value, so each case decides what is stored. At
 * every level a text that is missing or unknown ends as an empty name.
 */
#include "sysinfo/directx_version.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// The match is on the exact text, not on parsed numbers: "4.09.00.0904" is 9.0c, while
// "4.09.0000.0904", numerically equal, gives nothing. One extra blank or tab is enough to miss.
TEST(DirectXVersion, NamesExactlyTheKnownVersions) {
  struct Case {
    std::string_view version;
    std::string_view name;
  };
  const Case cases[] = {
      {"4.02.0095", "1.0"},
      {"4.03.00.1096", "2.0"},
      {"4.04.0068", "3.0"},
      {"4.04.0069", "3.0"},
      {"4.05.00.0155", "5.0"},
      {"4.05.01.1721", "5.0"},
      {"4.05.01.1998", "5.0"},
      {"4.06.02.0436", "6.0"},
      {"4.07.00.0700", "7.0"},
      {"4.07.00.0716", "7.0a"},
      {"4.08.00.0400", "8.0"},
      {"4.08.01.0881", "8.1"},
      {"4.08.01.0810", "8.1"},
      {"4.09.0000.0900", "9.0"},
      {"4.09.0000.0901", "9.0a"},
      {"4.09.0000.0902", "9.0b"},
      {"4.09.00.0904", "9.0c"},
      // Near misses match nothing.
      {"4.09.00.0900", ""},
      {"4.09.0000.0904", ""},
      {"4.09.00.0904 ", ""},
      {" 4.09.00.0904", ""},
      {"4.09.00.090", ""},
      {"4.02.0095\t", ""},
      {"9.0c", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version));
    EXPECT_EQ(directXReleaseName(c.version), c.name);
  }
}

class ThrowingDirectX final : public DirectX {
 public:
  // Throws instead of returning a failed Expected, which reaches the caller by another path than a
  // missing value does.
  Expected<std::string> directXVersion() override { throw std::runtime_error("down"); }
};

TEST(DirectXVersion, NamesTheReleaseOfTheVersionText) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::string expected;
  };
  // The explicit length 17 keeps the NUL inside the string: 12 characters of version, the NUL,
  // then 4 of junk.
  const std::vector<Case> cases = {
      {"9.0c", std::string("4.09.00.0904"), "9.0c"},
      {"text ends at its first NUL", std::string("4.08.01.0810\0junk", 17), "8.1"},
      {"no DirectX", std::nullopt, ""},
      {"unknown version", std::string("4.09.00.0900"), ""},
      {"a version far longer than the buffer", std::string(5000, '4'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakeDirectX directX;
    directX.value = c.stored;
    EXPECT_EQ(GetDirectXVersion(directX), c.expected);
  }
  // An exception from the source must not escape; it gives the same empty name as no value.
  ThrowingDirectX broken;
  EXPECT_EQ(GetDirectXVersion(broken), "");
}

TEST(DirectXVersion, FormOneAsksItsPlatform) {
  fakes::FakePlatform fake;
  fake.directX.value = "4.09.00.0904";
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  Form1 form(toolkit, fake.services(), Settings{});
  EXPECT_EQ(form.GetDirectXVersion(), "9.0c");
}

}  // namespace
}  // namespace profiler
