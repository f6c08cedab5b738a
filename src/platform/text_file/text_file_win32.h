#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file/text_file.h"

namespace profiler {

/// The bytes of a report on Windows: the ANSI code page when every character has a form there,
/// else UTF-8 after a byte-order mark, so that nothing typed is lost.
std::string windowsReportBytes(std::string_view utf8, unsigned ansiCodePage);

class Win32TextFiles final : public TextFiles {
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
