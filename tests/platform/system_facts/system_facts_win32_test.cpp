/*
 * Checks the Windows implementation against direct calls to the system's wide-character functions,
 * with their results converted to UTF-8. Network addresses are checked by their form alone, and
 * the time since boot just for being above zero.
 */
#include "platform/system_facts/system_facts_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/text.h"

namespace profiler {
namespace {

TEST(Win32SystemFacts, AnswersAsTheSystemDoes) {
  Win32SystemFacts system;
  Expected<std::optional<std::string>> directory = system.systemDirectory();
  ASSERT_TRUE(directory);
  ASSERT_TRUE(directory->has_value());
  wchar_t expected[MAX_PATH] = {};
  GetSystemDirectoryW(expected, MAX_PATH);
  EXPECT_EQ(**directory, win32::utf8FromWide(expected));

  Expected<std::string> name = system.computerName();
  ASSERT_TRUE(name);
  wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // The size goes in with room for the null and comes back without it, so the view below takes
  // exactly that many characters. GetUserNameW counts the null in what it returns, which is why
  // the user name is passed on as a null-terminated string instead.
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(computer, &size));
  EXPECT_EQ(*name, win32::utf8FromWide(std::wstring_view(computer, size)));
  EXPECT_FALSE(name->empty());

  wchar_t user[257] = {};
  DWORD userSize = 257;
  ASSERT_TRUE(GetUserNameW(user, &userSize));
  EXPECT_EQ(system.accountName(), win32::utf8FromWide(user));
  for (const std::string& address : system.networkAddresses()) {
    EXPECT_NE(address.rfind("127.", 0), 0u) << address;
    EXPECT_EQ(std::count(address.begin(), address.end(), '.'), 3) << address;
  }

  Expected<std::uint64_t> upFor = system.millisecondsSinceBoot();
  ASSERT_TRUE(upFor);
  EXPECT_GT(*upFor, 0u);
}

}  // namespace
}  // namespace profiler
