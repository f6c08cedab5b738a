#include "platform/directx/directx_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "support/private_registry_key.h"
#include "sysinfo/directx_version.h"

namespace profiler {
namespace {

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
  Win32DirectX directX;
  // Wine keeps "4.09.00.0904" here, a Windows of our time the same.
  EXPECT_EQ(machine_, std::optional<std::string>("4.09.00.0904"));
  EXPECT_EQ(GetDirectXVersion(directX), "9.0c");

  overrideMachineKey();
  EXPECT_EQ(GetDirectXVersion(directX), "");  // the stand-in has no value yet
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
    EXPECT_EQ(GetDirectXVersion(directX), c.expected);
  }
  RegDeleteValueA(key_, "Version");
  EXPECT_EQ(GetDirectXVersion(directX), "");

  // Back on the machine's key: its own value was never touched.
  ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr), ERROR_SUCCESS);
  overridden_ = false;
  EXPECT_EQ(readMachineValue(), machine_);
  EXPECT_EQ(GetDirectXVersion(directX), "9.0c");
}

}  // namespace
}  // namespace profiler
