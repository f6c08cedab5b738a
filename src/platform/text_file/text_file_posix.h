#pragma once

#include "platform/text_file/text_file.h"

namespace profiler {

/// Report files on Linux hold the UTF-8 text unchanged, readable by their owner only.
class PosixTextFiles final : public TextFiles {
 public:
  Placement placeFiles(const std::vector<FileToPlace>& files) override;
  FileNameLimit fileNameLimit(const std::string& folder) override;
  Expected<std::string> readWhole(const std::string& path, std::size_t limit) override;
  bool isFolder(const std::string& path) override;
  Status forEachFolderEntry(const std::string& folder,
                            const std::function<void(std::string_view name)>& visit) override;
  Status createDirectory(const std::string& path) override;
};

}  // namespace profiler
