#pragma once
// A registry key open for reading, closed when it goes. The subkey path is in the ANSI code page
// (see win32::ansiNameFromUtf8).

#include <windows.h>

#include <string>

namespace profiler::win32 {

class RegistryKey {
 public:
  RegistryKey(HKEY root, const std::string& subkey) {
    result_ = RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key_);
    if (result_ != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegistryKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  HKEY get() const { return key_; }
  LONG openResult() const { return result_; }

 private:
  HKEY key_ = nullptr;
  LONG result_ = ERROR_SUCCESS;
};

}  // namespace profiler::win32
