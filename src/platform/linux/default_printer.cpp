#include "platform/linux/default_printer.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/linux/linux_text.h"
#include "platform/linux/loaded_library.h"

namespace profiler {
namespace {

constexpr const char* kLibcups = "libcups.so.2";

#define PROFILER_CUPS_FUNCTIONS(X) \
  X(cupsFreeDests)                 \
  X(cupsGetNamedDest)

struct CupsLibrary {
  PROFILER_CUPS_FUNCTIONS(PROFILER_FUNCTION_POINTER)
};

/// libcups, loaded once per process; nullptr when it, or one of the functions, is missing.
const CupsLibrary* cupsLibrary() {
  static const std::unique_ptr<const CupsLibrary> loaded = []() -> std::unique_ptr<CupsLibrary> {
    Expected<void*> opened = loadLibrary(kLibcups);
    if (!opened) return nullptr;
    void* library = *opened;
    auto cups = std::make_unique<CupsLibrary>();
    CupsLibrary& table = *cups;
    bool complete = true;
    PROFILER_CUPS_FUNCTIONS(PROFILER_LOOK_UP)
    if (!complete) return nullptr;
    return cups;
  }();
  return loaded.get();
}

/// libcups is loaded only when the printer is asked for, and only if it is installed.
std::optional<std::optional<std::string>> askLibcups() {
  const CupsLibrary* cups = cupsLibrary();
  if (cups == nullptr) return std::nullopt;
  cups_dest_t* destination = cups->cupsGetNamedDest(nullptr, nullptr, nullptr);
  if (destination == nullptr) return std::optional<std::string>();
  std::optional<std::string> name;
  if (destination->name != nullptr) {
    name = destination->name;
    if (destination->instance != nullptr) *name += std::string("/") + destination->instance;
  }
  cups->cupsFreeDests(1, destination);
  return name;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

/// A non-blocking connect that ends within `bound`: true when the peer accepted.
bool connects(int family, const sockaddr* address, socklen_t length,
              std::chrono::milliseconds bound) {
  int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool accepted = ::connect(fd, address, length) == 0;
  if (!accepted && errno == EINPROGRESS) {
    pollfd waiting{fd, POLLOUT, 0};
    if (::poll(&waiting, 1, static_cast<int>(bound.count())) == 1) {
      int error = 0;
      socklen_t size = sizeof error;
      accepted = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
  }
  ::close(fd);
  return accepted;
}

bool localSocketAnswers(const std::string& path, std::chrono::milliseconds bound) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, bound);
}

bool loopbackPortAnswers(std::uint16_t port, std::chrono::milliseconds bound) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connects(AF_INET, reinterpret_cast<const sockaddr*>(&address), sizeof address, bound);
}

/// Whether the dynamic loader would find libcups, from its cache and LD_LIBRARY_PATH, without
/// loading it.
bool libcupsInstalled() {
  constexpr std::string_view kName = kLibcups;
  if (const char* paths = std::getenv("LD_LIBRARY_PATH"); paths != nullptr) {
    std::string_view rest = paths;
    while (!rest.empty()) {
      size_t colon = rest.find(':');
      std::string_view folder = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
      if (!folder.empty() && exists(std::string(folder) + "/" + std::string(kName))) return true;
    }
  }
  Expected<std::string> cache = FileRoot().read("etc/ld.so.cache", 64u << 20);
  return cache && cache->find(kName) != std::string::npos;
}

std::optional<std::string> fromLpoptions(const std::string& path) {
  Expected<std::string> content = readWholeFile(path, 1u << 20);
  if (!content) return std::nullopt;
  return lpoptionsDefaultDestination(*content);
}

}  // namespace

bool cupsServerCouldAnswer(const EnvironmentLookup& environment, const FileRoot& root,
                           const CupsProbe& probe) {
  // CUPS_SERVER names a local socket ("/run/cups/cups.sock") or a server ("host[:port]").
  if (auto server = environment("CUPS_SERVER"); server && !server->empty()) {
    return server->front() != '/' || localSocketAnswers(*server, probe.bound);
  }
  if (auto home = environment("HOME"); home && !home->empty()) {
    if (exists(*home + "/.cups/client.conf")) return true;
  }
  // A client.conf names a server; Avahi can find a named printer on the network.
  for (const char* path : {"etc/cups/client.conf", "run/avahi-daemon/socket"}) {
    if (exists(root.path(path))) return true;
  }
  for (const char* path : {"run/cups/cups.sock", "var/run/cups/cups.sock"}) {
    if (localSocketAnswers(root.path(path), probe.bound)) return true;
  }
  return loopbackPortAnswers(probe.port, probe.bound);
}

std::optional<std::string> defaultPrinterByHand(const EnvironmentLookup& environment,
                                                const FileRoot& root) {
  if (auto lpdest = environment("LPDEST"); lpdest && !lpdest->empty()) return lpdest;
  // CUPS' lp and lpq ignore PRINTER=lp, a value older systems set for everyone.
  if (auto printer = environment("PRINTER"); printer && !printer->empty() && *printer != "lp") {
    return printer;
  }
  if (auto home = environment("HOME"); home && !home->empty()) {
    if (auto name = fromLpoptions(*home + "/.cups/lpoptions")) return name;
  }
  return fromLpoptions(root.path("etc/cups/lpoptions"));
}

std::optional<std::string> defaultPrinter(const EnvironmentLookup& environment,
                                          const FileRoot& root) {
  // Loading libcups costs more than the rest of the report (it brings TLS, Kerberos and DNS-SD
  // with it), and without a server to confirm the destination it names none.
  if (!cupsServerCouldAnswer(environment, root)) {
    if (libcupsInstalled()) return std::nullopt;
    return defaultPrinterByHand(environment, root);
  }
  if (std::optional<std::optional<std::string>> answer = askLibcups()) return *answer;
  return defaultPrinterByHand(environment, root);
}

}  // namespace profiler
