/*
 * Tests the settings store against the real registry of the current user. Before each test the
 * fixture writes a known set of values under an application name of its own, and afterwards it
 * deletes them; the tests then read through the store, a whole section or one setting at a time.
 * The order of a section is checked against the registry's own enumeration, and text is expected
 * as UTF-8 although the fixture writes single-byte characters.
 */
#include "platform/settings_store/settings_store_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "support/private_registry_key.h"

namespace profiler {
namespace {

/// The companion product's run-time area with one application's settings, removed afterwards.
/// Each test has an application name of its own, so tests running side by side never see each
/// other's settings.
class StoredSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    application_ = "Veldmark Profiler Test " + test::uniqueTestName();
    key_ = "Software\\VB and VBA Program Settings\\" + application_;
    // Clears what an interrupted run may have left behind. Usually there is nothing to delete, so
    // the result is not looked at.
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    HKEY key = nullptr;
    // Creating the Settings key also creates the missing keys above it, the application's own
    // included.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\Settings").c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating null: "2.0.3" has 5 characters and is stored with 6 bytes.
    // Whoever changes a text below must change its number too. A failed ASSERT in here leaves the
    // lambda, not SetUp.
    auto set = [&](const char* name, DWORD type, const void* data, size_t size) {
      ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data),
                               static_cast<DWORD>(size)),
                ERROR_SUCCESS);
    };
    set("Version", REG_SZ, "2.0.3", 6);
    set("SoundCardName", REG_SZ, "SB Live", 8);
    // A number among the texts, there to show that the store passes over values that are not text.
    DWORD number = 5;
    set("Counter", REG_DWORD, &number, sizeof number);
    set("Comment", REG_SZ, "first\tsecond\r\nthird", 20);
    set("Owner", REG_SZ, "Ren\xE9", 5);  // "René" in code page 1252
    RegCloseKey(key);
  }
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

  /// The value names in the order the registry enumerates them (Wine sorts them, Windows keeps
  /// the order they were written in).
  std::vector<std::string> enumerationOrder() const;

  std::string application_;
  std::string key_;  ///< the application's key under HKEY_CURRENT_USER
};

// Asks the registry directly, without the store, so the order is an independent reference. If the
// key cannot be opened the list is empty, which the size check in the test using it catches.
std::vector<std::string> StoredSettings::enumerationOrder() const {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, (key_ + "\\Settings").c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return names;
  }
  char name[256];
  for (DWORD i = 0;; ++i) {
    // The call takes the buffer's size here and puts the name's length in its place, so the size
    // is set afresh each time. Left alone, it would be 7 after "Version", too small for
    // "SoundCardName".
    DWORD size = sizeof name;
    // Running out of values is the normal end; any other failure ends the list early as well.
    if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, size);
  }
  RegCloseKey(key);
  return names;
}

TEST_F(StoredSettings, ReadsASectionInEnumerationOrder) {
  Win32SettingsStore store;
  // The section is stored as "Settings"; key names in the registry ignore letter case.
  Expected<std::vector<StoredSetting>> settings = store.readSection(application_, "SETTINGS");
  ASSERT_TRUE(settings.ok());
  const std::map<std::string, std::string> texts = {{"Version", "2.0.3"},
                                                    {"SoundCardName", "SB Live"},
                                                    {"Comment", "first\tsecond\r\nthird"},
                                                    {"Owner", "Ren\xC3\xA9"}};
  // Every text setting, in the registry's order; numbers are no settings of the run time.
  std::vector<StoredSetting> expected;
  for (const std::string& name : enumerationOrder()) {
    if (auto it = texts.find(name); it != texts.end()) expected.push_back({name, it->second});
  }
  // Four of the five stored values are texts. Without this check a failed enumeration would leave
  // the expected list empty, and an empty answer from the store would pass.
  ASSERT_EQ(expected.size(), texts.size());
  // The loop below indexes both lists, so their sizes must agree before it starts.
  ASSERT_EQ(settings->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ((*settings)[i].name, expected[i].name);
    EXPECT_EQ((*settings)[i].value, expected[i].value);
  }
  // "SB Live" is the text of a value here, not a section. An unknown section, like an unknown
  // application, is an empty list and no error.
  Expected<std::vector<StoredSetting>> none = store.readSection(application_, "SB Live");
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
  Expected<std::vector<StoredSetting>> noApplication = store.readSection("No Such App", "Settings");
  ASSERT_TRUE(noApplication.ok());
  EXPECT_TRUE(noApplication->empty());
}

TEST_F(StoredSettings, ReadsOneSettingWithADefault) {
  struct Case {
    const char* application;
    const char* section;
    const char* name;
    std::string expected;
  };
  // Counter does exist, but as a number, so it gives the default just as a missing name does.
  const Case cases[] = {
      {application_.c_str(), "Settings", "Version", "2.0.3"},
      {application_.c_str(), "settings", "version", "2.0.3"},
      {application_.c_str(), "Settings", "Missing", "none"},
      {application_.c_str(), "Settings", "Counter", "none"},
      {application_.c_str(), "Elsewhere", "Version", "none"},
      {"No Such App", "Settings", "Version", "none"},
  };
  Win32SettingsStore store;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.name);
    Expected<std::string> value = store.readSetting(c.application, c.section, c.name, "none");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, c.expected);
  }
}

}  // namespace
}  // namespace profiler
