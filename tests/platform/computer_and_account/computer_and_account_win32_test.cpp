#include "platform/computer_and_account/computer_and_account_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "common/ascii_case.h"

namespace profiler {
namespace {

// What the system's environment says, which Windows (and Wine) sets from its own configuration
// at log-on: an answer independent of the calls under test.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

TEST(Win32ComputerAndAccount, AnswersAsTheSystemDoes) {
  Win32ComputerAndAccount system;
  Expected<std::string> name = system.computerName();
  ASSERT_TRUE(name);
  EXPECT_FALSE(name->empty());
  EXPECT_TRUE(equalsIgnoringAsciiCase(*name, environmentValue("COMPUTERNAME"))) << *name;

  const std::string user = environmentValue("USERNAME");
  ASSERT_FALSE(user.empty());
  ASSERT_TRUE(system.accountName().has_value());
  EXPECT_TRUE(equalsIgnoringAsciiCase(*system.accountName(), user)) << *system.accountName();
}

TEST(Win32ComputerAndAccount, TheAccountsProfileFolderIsWhatLogOnSetsUserprofileTo) {
  Win32ComputerAndAccount system;
  const std::optional<std::string> home = system.accountHome();
  ASSERT_TRUE(home.has_value());
  EXPECT_TRUE(equalsIgnoringAsciiCase(*home, environmentValue("USERPROFILE"))) << *home;
  // Whatever the account keeps as its full name and DNS name, each is text, never an empty one.
  for (const std::optional<std::string>& text :
       {system.accountFullName(), system.fullyQualifiedName()}) {
    if (text) {
      EXPECT_FALSE(text->empty());
    }
  }
  if (std::optional<std::string> dns = system.fullyQualifiedName()) {
    EXPECT_NE(dns->find('.'), std::string::npos) << *dns;
  }
}

// The identifier is the MachineGuid of the 64-bit registry view, as RegGetValue reads it there;
// Windows (and Wine's first start of a prefix) writes one GUID that never changes.
TEST(Win32ComputerAndAccount, MachineIdentifierIsTheCryptographyKeysMachineGuid) {
  char value[128] = {};
  DWORD size = sizeof value;
  const LONG read =
      RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", "MachineGuid",
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, value, &size);
  const std::optional<std::string> id = Win32ComputerAndAccount().machineIdentifier();
  if (read != ERROR_SUCCESS) {
    EXPECT_FALSE(id.has_value()) << *id;
    return;
  }
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(*id, std::string(value));
  EXPECT_EQ(id->size(), 36u) << *id;
}

}  // namespace
}  // namespace profiler
