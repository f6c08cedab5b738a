/*
 * Checks that number separators come from the user's locale, with "." and "," used when it gives
 * none. An empty thousands separator counts as an answer and stays empty, so digits are then not
 * grouped.
 */
#include "app/number_separators.h"

#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "platform/locale_info/locale_info.h"

namespace profiler {
namespace {

TEST(UserNumberSeparators, ComeFromTheUsersLocale) {
  struct Case {
    const char* name;
    std::optional<std::string> decimal;
    std::optional<std::string> thousands;
    std::string expectedDecimal;
    std::string expectedThousands;
  };
  const Case cases[] = {
      {"German", ",", ".", ",", "."},
      {"C locale groups nothing", ".", "", ".", ""},
      {"French narrow no-break space", ",", "\u202f", ",", "\u202f"},
      {"locale answers nothing", std::nullopt, std::nullopt, ".", ","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::FakePlatform fake;
    // Set only when the case has a value, which keeps "answers with an empty text" apart from
    // "does not answer".
    if (c.decimal) fake.locale.items[lctype::kDecimal] = *c.decimal;
    if (c.thousands) fake.locale.items[lctype::kThousand] = *c.thousands;
    NumberSeparators separators = userNumberSeparators(fake.services());
    EXPECT_EQ(separators.decimalSeparator, c.expectedDecimal);
    EXPECT_EQ(separators.thousandsSeparator, c.expectedThousands);
  }
}

}  // namespace
}  // namespace profiler
