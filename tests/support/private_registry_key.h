// A registry key of the current user's that only one test of one run uses, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace profiler::test
