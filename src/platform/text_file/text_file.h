#pragma once
// Creating the problem report on disk. A report is written whole or not at all: it goes into a
// private temporary file beside its final name and takes that name only once it is complete.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace profiler {

class OutputTextFile {
 public:
  /// A file that was never closed whole is removed; whatever had its name before stays.
  virtual ~OutputTextFile() = default;
  /// Appends UTF-8 text; the platform converts it to the file's encoding when it is written.
  virtual void append(std::string_view utf8) = 0;
  /// Writes what was appended and puts it in place of whatever had the name (a file, a link or
  /// a pipe is replaced, never followed). On failure nothing at the name changes.
  virtual Status close() = 0;
};

/// How long a file name may be in a folder, in the unit the file system counts.
struct FileNameLimit {
  enum class Unit { Utf8Bytes, Utf16Units };
  size_t longest = 255;
  Unit unit = Unit::Utf8Bytes;
};

class TextFiles {
 public:
  virtual ~TextFiles() = default;
  /// Starts a new file for the path (owner-only where the system has owners); the folder must
  /// exist and be writable.
  virtual Expected<std::unique_ptr<OutputTextFile>> createReplacing(const std::string& path) = 0;
  /// The folder's limit on the length of one file name.
  virtual FileNameLimit fileNameLimit(const std::string& folder) = 0;
  /// The bytes of an existing regular file, unchanged; fails when it cannot be read, is no
  /// regular file (a folder, a pipe, a device: it is not opened in a way that could wait) or
  /// holds more than `limit` bytes.
  virtual Expected<std::string> readWhole(const std::string& path, std::size_t limit) = 0;
  /// Whether the path names a folder (a link to one counts).
  virtual bool isFolder(const std::string& path) = 0;
  /// Hands `visit` the name of each entry in a folder, without its path, in no particular order
  /// (the entries of its sub-folders are not listed): a folder of any size is listed without
  /// holding its names.
  virtual Status forEachFolderEntry(const std::string& folder,
                                    const std::function<void(std::string_view name)>& visit) = 0;
  /// Removes the file at the path; done when there is none. A folder is never removed.
  virtual Status removeIfPresent(const std::string& path) = 0;
  /// Creates one folder by its full path (its parent must exist).
  virtual Status createDirectory(const std::string& path) = 0;
};

}  // namespace profiler
