/*
 * Checks that the default printer is the unchanged text of the current user's Printers\DeviceOld
 * value, and that a missing value gives a failure instead of an empty name.
 */
#include "platform/default_printer/default_printer_win32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/private_registry_key.h"

namespace profiler {
namespace {

// The user's DeviceOld value as its text ("name,driver,port"); a missing one's failure names it.
TEST(Win32DefaultPrinter, ReadsTheUsersDeviceOldValue) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"set", "HP LaserJet,winspool,LPT1:", "HP LaserJet,winspool,LPT1:"},
      {"no value", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StandInRoot user(HKEY_CURRENT_USER);
    ASSERT_TRUE(user.ok());
    if (c.stored) {
      ASSERT_TRUE(user.setText("Printers", "DeviceOld", *c.stored));
    }
    Expected<std::string> printer = Win32DefaultPrinter().defaultPrinter();
    if (c.expected) {
      ASSERT_TRUE(printer) << printer.error().message;
      EXPECT_EQ(*printer, *c.expected);
    } else {
      ASSERT_FALSE(printer) << *printer;
      EXPECT_NE(printer.error().message.find("Printers\\DeviceOld"), std::string::npos)
          << printer.error().message;
    }
  }
}

}  // namespace
}  // namespace profiler
