#include "platform/system_folder/system_folder_posix.h"

#include <gnu/libc-version.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>

namespace profiler {
namespace {

/// The file of the loaded object that holds `address`. dl_iterate_phdr, unlike dladdr, does not
/// wait for a library that another thread is loading (libcurl takes a while).
std::string objectFileHolding(const void* address) {
  struct Search {
    std::uintptr_t address;
    std::string file;
  } search{reinterpret_cast<std::uintptr_t>(address), {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* wanted = static_cast<Search*>(data);
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (wanted->address >= start && wanted->address - start < segment.p_memsz) {
            wanted->file = info->dlpi_name != nullptr ? info->dlpi_name : "";
            return 1;
          }
        }
        return 0;
      },
      &search);
  return search.file;
}

}  // namespace

Expected<std::optional<std::string>> PosixSystemFolder::systemDirectory() {
  // The folder of the C library this process runs on is what the system's programs link to.
  std::string path = objectFileHolding(reinterpret_cast<const void*>(&gnu_get_libc_version));
  if (path.empty()) return failure(ErrorKind::NotFound, "no file holds the C library");
  if (char* resolved = realpath(path.c_str(), nullptr); resolved != nullptr) {
    path = resolved;
    std::free(resolved);
  }
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (folder.size() >= kSystemDirectoryBuffer) return std::optional<std::string>();
  return std::optional<std::string>(folder);
}

}  // namespace profiler
