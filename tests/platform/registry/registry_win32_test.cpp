#include "platform/registry/registry_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/error.h"
#include "support/expected_value.h"
#include "support/private_registry_key.h"
#include "sysinfo/directx_version.h"

namespace profiler {
namespace {

/// Values of every kind under a key of the current user's own to this test; the key goes with
/// the fixture.
class RegistryValues : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = std::make_unique<test::PrivateRegistryKey>();
    HKEY key = key_->handle();
    ASSERT_NE(key, nullptr);
    auto set = [&](const char* name, DWORD type, const void* data, size_t size) {
      ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data),
                               static_cast<DWORD>(size)),
                ERROR_SUCCESS);
    };
    set("Text", REG_SZ, "HP LaserJet,winspool,Ne01:", 27);
    set("Expandable", REG_EXPAND_SZ, "%SystemRoot%\\x", 15);
    set("Embedded NUL", REG_SZ, "abc\0def", 8);
    set("Ansi", REG_SZ, "caf\xE9", 5);  // "café" in code page 1252
    DWORD dword = 4294967295u;
    set("Dword", REG_DWORD, &dword, sizeof dword);
    unsigned long long qword = 1ull << 40;
    set("Qword", REG_QWORD, &qword, sizeof qword);
    set("Binary", REG_BINARY, "\x01\x02", 2);
    set("Multi", REG_MULTI_SZ, "a\0b\0", 5);
    set("", REG_SZ, "default", 8);
  }
  void TearDown() override { key_.reset(); }

  std::unique_ptr<test::PrivateRegistryKey> key_;
};

TEST_F(RegistryValues, ReadsTextAndNumbersByFullPath) {
  struct Case {
    const char* path;
    std::optional<RegistryData> expected;
  };
  const std::string base = "HKEY_CURRENT_USER\\" + key_->path() + "\\";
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
    EXPECT_EQ(test::valueOf(registry.read(base + c.path)), c.expected);
  }
  EXPECT_EQ(test::valueOf(registry.read("HKCU\\" + key_->path() + "\\Text")),
            RegistryData(std::string("HP LaserJet,winspool,Ne01:")));
}

TEST_F(RegistryValues, SaysWhyAValueCannotBeHad) {
  struct Case {
    std::string path;
    ErrorKind kind;
  };
  const std::string base = "HKEY_CURRENT_USER\\" + key_->path() + "\\";
  const std::vector<Case> cases = {
      {base + "Missing", ErrorKind::NotFound},
      {"HKEY_CURRENT_USER\\Software\\No Such Key\\Text", ErrorKind::NotFound},
      {"HKEY_NOWHERE\\" + key_->path() + "\\Text", ErrorKind::NotFound},
      {"Text", ErrorKind::NotFound},
      {base + "Binary", ErrorKind::NotSupported},
      {base + "Multi", ErrorKind::NotSupported},
  };
  Win32Registry registry;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Expected<RegistryData> answer = registry.read(c.path);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, c.kind);
    EXPECT_FALSE(answer.error().message.empty());
  }
  // A missing value says what Windows says of it.
  EXPECT_EQ(registry.read(base + "Missing").error().message,
            win32::errorText(ERROR_FILE_NOT_FOUND));
}

/// The machine's DirectX version value, read as it is; then the test's own values under a private
/// key of the current user's that stands in for HKEY_LOCAL_MACHINE in this process only, so that
/// nothing machine-wide changes while other tests read it.
class DirectXVersionValue : public ::testing::Test {
 protected:
  static constexpr const char* kKey = "SOFTWARE\\Microsoft\\DirectX";

  void SetUp() override { machine_ = readMachineValue(); }
  void TearDown() override {
    if (key_ != nullptr) RegCloseKey(key_);
    if (overridden_) RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    standIn_.reset();
  }

  static std::optional<std::string> readMachineValue() {
    char buffer[256] = {};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kKey, "Version", RRF_RT_REG_SZ, &type, buffer, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    return std::string(buffer);
  }

  /// From here on HKEY_LOCAL_MACHINE is the private key, in this process.
  void overrideMachineKey() {
    standIn_ = std::make_unique<test::PrivateRegistryKey>();
    ASSERT_NE(standIn_->handle(), nullptr);
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, standIn_->handle()), ERROR_SUCCESS);
    overridden_ = true;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key_, nullptr),
              ERROR_SUCCESS);
  }
  void write(const std::string& version) {
    ASSERT_EQ(
        RegSetValueExA(key_, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                       static_cast<DWORD>(version.size() + 1)),
        ERROR_SUCCESS);
  }

  std::optional<std::string> machine_;
  std::unique_ptr<test::PrivateRegistryKey> standIn_;
  bool overridden_ = false;
  HKEY key_ = nullptr;
};

TEST_F(DirectXVersionValue, NamesTheInstalledRelease) {
  Win32Registry registry;
  // Wine keeps "4.09.00.0904" here, a Windows of our time the same.
  EXPECT_EQ(machine_, std::optional<std::string>("4.09.00.0904"));
  EXPECT_EQ(GetDirectXVersion(registry), "9.0c");

  overrideMachineKey();
  EXPECT_EQ(GetDirectXVersion(registry), "");  // the stand-in has no value yet
  struct Case {
    const char* version;
    const char* expected;
  };
  const Case cases[] = {
      {"4.08.01.0881", "8.1"},  {"4.09.0000.0902", "9.0b"},
      {"4.09.00.0904", "9.0c"}, {"4.09.00.0904 ", ""},  // a trailing blank is another text
      {"4.09.00.0900", ""},     {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    write(c.version);
    EXPECT_EQ(GetDirectXVersion(registry), c.expected);
  }
  RegDeleteValueA(key_, "Version");
  EXPECT_EQ(GetDirectXVersion(registry), "");

  // Back on the machine's key: its own value was never touched.
  ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr), ERROR_SUCCESS);
  overridden_ = false;
  EXPECT_EQ(readMachineValue(), machine_);
  EXPECT_EQ(GetDirectXVersion(registry), "9.0c");
}

}  // namespace
}  // namespace profiler
