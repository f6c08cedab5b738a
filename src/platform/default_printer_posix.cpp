/*
 * Finds the default printer by asking libcups, or by reading the settings by hand when libcups
 * cannot be used. askLibcups has three outcomes: no answer, the answer that there is no default,
 * and a name; only the first sends defaultPrinter on to defaultPrinterByHand. That fallback takes
 * the first usable name from LPDEST, PRINTER, the user's lpoptions and the system's lpoptions.
 */
#include "platform/default_printer_posix.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include "platform/linux_text_posix.h"
#include "platform/read_file_posix.h"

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
  // A null name asks for the default destination, and a null connection means the default server.
  cups_dest_t* destination = getNamedDest(nullptr, nullptr, nullptr);
  // This fills the outer optional with an empty inner one, which tells the caller that libcups did
  // answer.
  if (destination == nullptr) return std::optional<std::string>();
  std::optional<std::string> name;
  if (destination->name != nullptr) {
    name = destination->name;
    // A printer "office" with the instance "draft" reads "office/draft".
    if (destination->instance != nullptr) *name += std::string("/") + destination->instance;
  }
  // The name has been copied into the string by now, so it outlives the destination.
  freeDests(1, destination);
  return name;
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
  // An empty root and "/" both lead to "/etc/cups/lpoptions", while "/tmp/tree" leads to
  // "/tmp/tree/etc/cups/lpoptions".
  if (base.empty() || base.back() != '/') base.push_back('/');
  return fromLpoptions(base + "etc/cups/lpoptions");
}

std::optional<std::string> defaultPrinter(const EnvironmentLookup& environment,
                                          const std::string& root) {
  if (std::optional<std::optional<std::string>> answer = askLibcups()) return *answer;
  return defaultPrinterByHand(environment, root);
}

}  // namespace profiler
