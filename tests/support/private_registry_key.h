// A registry key of the current user's that only one test of one run uses, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace profiler::test {

/// "<Suite>.<Test> <process id>": a name no other test, and no other run of this one at the same
/// time, shares.
inline std::string uniqueTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "Profiler Tests";
  if (info != nullptr) name = std::string(info->test_suite_name()) + "." + info->name();
  return name + " " + std::to_string(GetCurrentProcessId());
}

/// HKEY_CURRENT_USER\Software\<unique test name>, created empty and removed with everything under
/// it when the object goes.
class PrivateRegistryKey {
 public:
  PrivateRegistryKey() : path_("Software\\" + uniqueTestName()) {
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());  // a dead run's leftovers of the same name
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
    }
  }
  ~PrivateRegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
  }
  PrivateRegistryKey(const PrivateRegistryKey&) = delete;
  PrivateRegistryKey& operator=(const PrivateRegistryKey&) = delete;

  /// Null when the key could not be created.
  HKEY handle() const { return key_; }
  /// The key's path under HKEY_CURRENT_USER.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  HKEY key_ = nullptr;
};

/// From its making to its end, the predefined key `root` (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE)
/// is a private key of the current user's, in this process only: a test writes there the values a
/// service reads, and nothing of the machine or of the user changes.
class StandInRoot {
 public:
  explicit StandInRoot(HKEY root) : root_(root) {
    if (standIn_.handle() == nullptr) return;
    overridden_ = RegOverridePredefKey(root_, standIn_.handle()) == ERROR_SUCCESS;
  }
  ~StandInRoot() {
    if (overridden_) RegOverridePredefKey(root_, nullptr);
  }
  StandInRoot(const StandInRoot&) = delete;
  StandInRoot& operator=(const StandInRoot&) = delete;

  bool ok() const { return overridden_; }
  /// Sets the value `name` of `subkey` below the stand-in, creating the key; false on failure.
  bool setText(const std::string& subkey, const std::string& name, const std::string& text) {
    return set(subkey, name, REG_SZ, text.c_str(), text.size() + 1);
  }
  bool setNumber(const std::string& subkey, const std::string& name, std::uint32_t number) {
    return set(subkey, name, REG_DWORD, &number, sizeof number);
  }

 private:
  bool set(const std::string& subkey, const std::string& name, DWORD type, const void* data,
           std::size_t size) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root_, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const LONG written = RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data),
                                        static_cast<DWORD>(size));
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
  }

  HKEY root_;
  PrivateRegistryKey standIn_;
  bool overridden_ = false;
};

}  // namespace profiler::test
