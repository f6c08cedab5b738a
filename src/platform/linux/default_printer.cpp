#include "platform/linux/default_printer.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/linux/linux_text.h"
#include "platform/linux/read_file.h"

namespace profiler {
namespace {

/// libcups is loaded only when the printer is asked for, and only if it is installed.
std::optional<std::optional<std::string>> askLibcups() {
  void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  using GetNamedDest = cups_dest_t* (*)(http_t*, const char*, const char*);
  using FreeDests = void (*)(int, cups_dest_t*);
  auto getNamedDest = reinterpret_cast<GetNamedDest>(::dlsym(library, "cupsGetNamedDest"));
  auto freeDests = reinterpret_cast<FreeDests>(::dlsym(library, "cupsFreeDests"));
  if (getNamedDest == nullptr || freeDests == nullptr) return std::nullopt;
  cups_dest_t* destination = getNamedDest(nullptr, nullptr, nullptr);
  if (destination == nullptr) return std::optional<std::string>();
  std::optional<std::string> name;
  if (destination->name != nullptr) {
    name = destination->name;
    if (destination->instance != nullptr) *name += std::string("/") + destination->instance;
  }
  freeDests(1, destination);
  return name;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

/// Whether cupsd (or, for a named printer, DNS-SD through Avahi) could answer libcups: a server
/// named in the environment or a client.conf, a local socket, or a listener on port 631.
bool cupsServerCouldAnswer(const EnvironmentLookup& environment) {
  if (auto server = environment("CUPS_SERVER"); server && !server->empty()) return true;
  if (auto home = environment("HOME"); home && !home->empty()) {
    if (exists(*home + "/.cups/client.conf")) return true;
  }
  for (const char* path : {"/etc/cups/client.conf", "/run/cups/cups.sock",
                           "/var/run/cups/cups.sock", "/run/avahi-daemon/socket"}) {
    if (exists(path)) return true;
  }
  // Local port 631 (0277) in the listening state (0A), as /proc/net/tcp and tcp6 list them.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    Expected<std::string> content = readWholeFile(table, 16u << 20);
    if (!content) continue;
    for (size_t at = content->find(":0277 "); at != std::string::npos;
         at = content->find(":0277 ", at + 1)) {
      size_t lineStart = content->rfind('\n', at);
      size_t colon = content->find(':', lineStart == std::string::npos ? 0 : lineStart);
      // The local address is the line's second field; the state its fourth.
      size_t local = content->find(':', colon + 1);
      if (local != at) continue;
      size_t state = content->find(' ', content->find(' ', at + 1) + 1);
      if (content->compare(state + 1, 2, "0A") == 0) return true;
    }
  }
  return false;
}

/// Whether the dynamic loader would find libcups, from its cache and LD_LIBRARY_PATH, without
/// loading it.
bool libcupsInstalled() {
  constexpr std::string_view kName = "libcups.so.2";
  if (const char* paths = std::getenv("LD_LIBRARY_PATH"); paths != nullptr) {
    std::string_view rest = paths;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string_view folder = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
      if (!folder.empty() && exists(std::string(folder) + "/" + std::string(kName))) return true;
    }
  }
  Expected<std::string> cache = readWholeFile("/etc/ld.so.cache", 64u << 20);
  return cache && cache->find(kName) != std::string::npos;
}

std::optional<std::string> fromLpoptions(const std::string& path) {
  Expected<std::string> content = readWholeFile(path, 1u << 20);
  if (!content) return std::nullopt;
  return lpoptionsDefaultDestination(*content);
}

}  // namespace

std::optional<std::string> defaultPrinterByHand(const EnvironmentLookup& environment,
                                                const std::string& root) {
  if (auto lpdest = environment("LPDEST"); lpdest && !lpdest->empty()) return lpdest;
  // CUPS' lp and lpq ignore PRINTER=lp, a value older systems set for everyone.
  if (auto printer = environment("PRINTER"); printer && !printer->empty() && *printer != "lp") {
    return printer;
  }
  if (auto home = environment("HOME"); home && !home->empty()) {
    if (auto name = fromLpoptions(*home + "/.cups/lpoptions")) return name;
  }
  std::string base = root;
  if (base.empty() || base.back() != '/') base.push_back('/');
  return fromLpoptions(base + "etc/cups/lpoptions");
}

std::optional<std::string> defaultPrinter(const EnvironmentLookup& environment,
                                          const std::string& root) {
  // Loading libcups costs more than the rest of the report (it brings TLS, Kerberos and DNS-SD
  // with it), and without a server to confirm the destination it names none.
  if (!cupsServerCouldAnswer(environment)) {
    if (libcupsInstalled()) return std::nullopt;
    return defaultPrinterByHand(environment, root);
  }
  if (std::optional<std::optional<std::string>> answer = askLibcups()) return *answer;
  return defaultPrinterByHand(environment, root);
}

}  // namespace profiler
