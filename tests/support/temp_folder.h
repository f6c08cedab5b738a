// A new, private temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace profiler::test {

/// Created under the system's temporary folder with a name no other test or test run can hold at
/// the same time (created exclusively, owner-only on POSIX).
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "profiler-test") {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
    // create_directory fails with "exists" rather than reusing a folder, so a name is ours alone.
    std::random_device entropy;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      std::filesystem::path candidate =
          base / (prefix + "-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
#else
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
#endif
    if (path_.empty()) throw std::runtime_error("no temporary folder under " + base.string());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace profiler::test
