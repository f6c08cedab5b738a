#pragma once
// Creating the problem report on disk. A report is written whole or not at all: it goes into a
// private temporary file beside its final name and takes that name only once it is complete.
// The text report and its JSON twin are put in place as one step, so that two runs at once never
// mix their files.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"

namespace profiler {

/// One file for placeFiles: its whole text (UTF-8; the platform converts it to the file's
/// encoding), or none: whatever has the name is removed.
struct FileToPlace {
  std::string path;
  std::optional<std::string> text;
};

/// How far placeFiles came: how many of the files, from the first, took their place (or were
/// removed), and what stopped it.
struct Placement {
  std::size_t placed = 0;
  std::optional<PlatformError> failure;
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
  /// Puts the files in place in the order given, as one step among the runs of this program
  /// that place files in the same folder (the others wait their turn). Every text is first
  /// written whole into a private temporary file beside its name (owner-only where the system
  /// has owners) and flushed to the disk; only then do the names change, one after the other: a
  /// temporary file takes its name (a file, a link or a pipe there is replaced, never followed),
  /// or the name is removed. No temporary file stays, and those an interrupted earlier run left
  /// in the folder are removed. The failure names the file and what became of its temporary.
  virtual Placement placeFiles(const std::vector<FileToPlace>& files) = 0;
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
  /// Creates one folder by its full path (its parent must exist).
  virtual Status createDirectory(const std::string& path) = 0;
};

}  // namespace profiler
