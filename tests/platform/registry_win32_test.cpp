/*
 * Checks Win32Registry and GetDirectXVersion against the real registry. The fixtures write with
 * plain Windows calls and the tests read back through Win32Registry, so the two sides don't share
 * code. The first fixture fills a key of the current user and deletes it afterwards. The second
 * changes the machine's DirectX version value and keeps the old text in memory until TearDown
 * writes it back.
 */
#include "platform/registry_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "app/directx_version.h"

namespace profiler {
namespace {

constexpr const char* kTestKey = "Software\\Veldmark Profiler Tests\\Registry";

/// Values of every kind under a key of the current user's; the key goes with the fixture.
class RegistryValues : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The sizes passed in count the terminating NUL: the 26 characters of "Text" make 27. A failed
    // assertion in here leaves only the lambda, so the remaining values are still written.
    auto set = [&](const char* name, DWORD type, const void* data, size_t size) {
      ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data),
                               static_cast<DWORD>(size)),
                ERROR_SUCCESS);
    };
    set("Text", REG_SZ, "HP LaserJet,winspool,Ne01:", 27);
    set("Expandable", REG_EXPAND_SZ, "%SystemRoot%\\x", 15);
    set("Embedded NUL", REG_SZ, "abc\0def", 8);
    set("Ansi", REG_SZ, "caf\xE9", 5);  // "café" in code page 1252
    // The largest 32-bit value shows whether the number is read as unsigned; read as signed it
    // would be -1.
    DWORD dword = 4294967295u;
    set("Dword", REG_DWORD, &dword, sizeof dword);
    // This is 1,099,511,627,776, whose low 32 bits are all zero, so a reader that cut it to 32
    // bits would return 0.
    unsigned long long qword = 1ull << 40;
    set("Qword", REG_QWORD, &qword, sizeof qword);
    set("Binary", REG_BINARY, "\x01\x02", 2);
    set("Multi", REG_MULTI_SZ, "a\0b\0", 5);
    set("", REG_SZ, "default", 8);
    RegCloseKey(key);
  }
  // Deletes the parent of kTestKey with everything below it, so no empty parent key stays behind.
  void TearDown() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Veldmark Profiler Tests");
  }
};

TEST_F(RegistryValues, ReadsTextAndNumbersByFullPath) {
  struct Case {
    const char* path;
    std::optional<RegistryData> expected;
  };
  const std::string base = std::string("HKEY_CURRENT_USER\\") + kTestKey + "\\";
  // Expandable text comes back with its %SystemRoot% unexpanded, text ends at the first NUL, and
  // the byte E9 arrives as the UTF-8 pair C3 A9. Binary and multi-string values give nothing, just
  // like a missing one. The empty name makes the path end in a backslash and reads the key's
  // default value.
  const std::vector<Case> cases = {
      {"Text", std::string("HP LaserJet,winspool,Ne01:")},
      {"Expandable", std::string("%SystemRoot%\\x")},
      {"Embedded NUL", std::string("abc")},
      {"Ansi", std::string("caf\xC3\xA9")},
      {"Dword", std::uint64_t{4294967295u}},
      {"Qword", std::uint64_t{1ull << 40}},
      {"Binary", std::nullopt},
      {"Multi", std::nullopt},
      {"Missing", std::nullopt},
      {"", std::string("default")},
  };
  Win32Registry registry;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(registry.read(base + c.path), c.expected);
  }
  EXPECT_EQ(registry.read(std::string("HKCU\\") + kTestKey + "\\Text"),
            RegistryData(std::string("HP LaserJet,winspool,Ne01:")));
  // An unknown root, a missing key and a path without any backslash all end in the same empty
  // answer.
  EXPECT_EQ(registry.read(std::string("HKEY_NOWHERE\\") + kTestKey + "\\Text"), std::nullopt);
  EXPECT_EQ(registry.read("HKEY_CURRENT_USER\\Software\\No Such Key\\Text"), std::nullopt);
  EXPECT_EQ(registry.read("Text"), std::nullopt);
}

/// The DirectX version value of the machine; the test writes its own and puts the machine's back.
class DirectXVersionValue : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "SOFTWARE\\Microsoft\\DirectX";

  void SetUp() override {
    // Opens the key if it exists and creates it otherwise. Full access under HKEY_LOCAL_MACHINE
    // normally needs administrator rights.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key_, nullptr),
              ERROR_SUCCESS);
    char buffer[256] = {};
    // One byte is held back because a stored string may lack its NUL; the zero-filled buffer then
    // still ends in one.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key_, "Version", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
      original_ = std::string(buffer);
    }
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there is no key to restore or close.
    if (key_ == nullptr) return;
    if (original_) {
      write(*original_);
    } else {
      RegDeleteValueA(key_, "Version");
    }
    RegCloseKey(key_);
  }
  // The added 1 stores the terminating NUL, so an empty version is written as one byte.
  void write(const std::string& version) {
    ASSERT_EQ(
        RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                       static_cast<DWORD>(version.size() + 1)),
        ERROR_SUCCESS);
  }

  HKEY key_ = nullptr;
  // Empty when no version text was found, in which case TearDown deletes the value instead of
  // writing one.
  std::optional<std::string> original_;
};

TEST_F(DirectXVersionValue, NamesTheInstalledRelease) {
  Win32Registry registry;
  // Wine keeps "4.09.00.0904" here, a Windows of our time the same.
  EXPECT_EQ(original_, std::optional<std::string>("4.09.00.0904"));
  EXPECT_EQ(GetDirectXVersion(registry), "9.0c");

  struct Case {
    const char* version;
    const char* expected;
  };
  const Case cases[] = {
      {"4.08.01.0881", "8.1"}, {"4.09.0000.0902", "9.0b"},
      {"4.09.00.0904 ", ""},  // a trailing blank is another text
      {"4.09.00.0900", ""},    {"", ""},
  };
  // The same registry object serves all rounds, so each call has to read the value afresh to see
  // what was just written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    write(c.version);
    EXPECT_EQ(GetDirectXVersion(registry), c.expected);
  }
  // A value that doesn't exist must give the same empty text as an unknown version.
  RegDeleteValueA(key_, "Version");
  EXPECT_EQ(GetDirectXVersion(registry), "");
}

}  // namespace
}  // namespace profiler
