#pragma once
// Creating the problem report on disk.

#include <memory>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace profiler {

class OutputTextFile {
 public:
  virtual ~OutputTextFile() = default;
  /// Appends UTF-8 text; the platform converts it to the file's encoding when it is written.
  virtual void append(std::string_view utf8) = 0;
  /// Writes what was appended and closes the file; the file is complete only if this succeeds.
  virtual Status close() = 0;
};

class TextFiles {
 public:
  virtual ~TextFiles() = default;
  /// Creates the file, or empties it when it exists.
  virtual Expected<std::unique_ptr<OutputTextFile>> createOrTruncate(const std::string& path) = 0;
};

}  // namespace profiler
