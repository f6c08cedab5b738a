#include "platform/machine_identity/machine_identity_posix.h"

#include <errno.h>
#include <gnu/libc-version.h>
#include <limits.h>
#include <link.h>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace profiler {
namespace {

PlatformError fromErrno(int error, const std::string& what) {
  ErrorKind kind = ErrorKind::Failed;
  if (error == EACCES || error == EPERM) kind = ErrorKind::Denied;
  if (error == ENOENT) kind = ErrorKind::NotFound;
  return failure(kind, what + ": " + std::strerror(error));
}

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

// The effective user's passwd entry: its name, home and GECOS field.
struct AccountEntry {
  std::optional<std::string> name, home, gecos;
};

std::optional<std::string> nonEmpty(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  return std::string(text);
}

AccountEntry accountEntry() {
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  while (true) {
    int error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    break;
  }
  if (found == nullptr) return {};
  return {nonEmpty(found->pw_name), nonEmpty(found->pw_dir), nonEmpty(found->pw_gecos)};
}

// The blank-separated words of a configuration line, its comment ('#' or ';') left out.
std::vector<std::string_view> wordsOf(std::string_view line) {
  line = line.substr(0, line.find_first_of("#;"));
  std::vector<std::string_view> words;
  while (true) {
    const std::size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return words;
    line.remove_prefix(begin);
    const std::size_t end = std::min(line.find_first_of(" \t\r"), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
}

template <class EachLine>
void forEachLine(std::string_view text, EachLine each) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    each(wordsOf(text.substr(0, end)));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::optional<std::string> fullyQualifiedNameFrom(std::string_view hostName, std::string_view hosts,
                                                  std::string_view resolverConfiguration) {
  if (hostName.empty()) return std::nullopt;
  std::optional<std::string> fromHosts;
  forEachLine(hosts, [&](const std::vector<std::string_view>& words) {
    if (fromHosts || words.size() < 2) return;
    const bool namesHost = std::any_of(words.begin() + 1, words.end(), [&](std::string_view name) {
      return sameName(name, hostName);
    });
    if (!namesHost) return;
    auto dotted = std::find_if(words.begin() + 1, words.end(), [](std::string_view name) {
      return name.find('.') != std::string_view::npos && name.back() != '.';
    });
    if (dotted != words.end()) fromHosts = std::string(*dotted);
  });
  if (fromHosts) return fromHosts;
  if (hostName.find('.') != std::string_view::npos) return std::string(hostName);
  std::string_view domain;
  forEachLine(resolverConfiguration, [&](const std::vector<std::string_view>& words) {
    if (words.size() >= 2 && (words[0] == "domain" || words[0] == "search")) domain = words[1];
  });
  while (!domain.empty() && domain.back() == '.') domain.remove_suffix(1);
  if (domain.empty()) return std::nullopt;
  return std::string(hostName) + "." + std::string(domain);
}

std::string shortHostName(std::string_view hostName) {
  return std::string(hostName.substr(0, hostName.find('.')));
}

Expected<std::optional<std::string>> PosixMachineIdentity::systemDirectory() {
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

Expected<std::string> PosixMachineIdentity::computerName() {
  std::vector<char> buffer(HOST_NAME_MAX + 1, '\0');
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return fromErrno(errno, "gethostname");
  // Linux host names may be longer than Windows' 15 characters: kept whole.
  return shortHostName(buffer.data());
}

std::optional<std::string> PosixMachineIdentity::accountName() {
  if (std::optional<std::string> name = accountEntry().name) return name;
  // An account without a passwd entry (a container's numeric user): the login's own name.
  for (const char* variable : {"USER", "LOGNAME"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> PosixMachineIdentity::accountHome() { return accountEntry().home; }

std::optional<std::string> PosixMachineIdentity::accountFullName() {
  // GECOS: "full name,office,office phone,home phone,other" (passwd(5)).
  std::optional<std::string> gecos = accountEntry().gecos;
  if (!gecos) return std::nullopt;
  gecos->erase(std::min(gecos->find(','), gecos->size()));
  if (gecos->empty()) return std::nullopt;
  return gecos;
}

std::optional<std::string> PosixMachineIdentity::fullyQualifiedName() {
  // A name server may not answer for seconds, and the window's thread asks: the files only.
  std::vector<char> host(HOST_NAME_MAX + 1, '\0');
  if (gethostname(host.data(), host.size() - 1) != 0) return std::nullopt;
  return fullyQualifiedNameFrom(host.data(), root_.read("etc/hosts").valueOr(""),
                                root_.read("etc/resolv.conf").valueOr(""));
}

std::optional<std::string> machineIdFrom(std::string_view content) {
  const std::size_t first = content.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t last = content.find_last_not_of(" \t\r\n");
  return std::string(content.substr(first, last + 1 - first));
}

std::optional<std::string> PosixMachineIdentity::machineIdentifier() {
  // An "uninitialized" machine-id (machine-id(5), early boot) is no identifier of this machine.
  Expected<std::string> content = root_.read("etc/machine-id", 4096);
  if (!content) return std::nullopt;
  std::optional<std::string> id = machineIdFrom(*content);
  if (id && *id == "uninitialized") return std::nullopt;
  return id;
}

Expected<std::uint64_t> PosixMachineIdentity::millisecondsSinceBoot() {
  // CLOCK_BOOTTIME counts suspended time as Windows' tick count does; CLOCK_MONOTONIC does not.
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return fromErrno(errno, "clock_gettime");
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace profiler
