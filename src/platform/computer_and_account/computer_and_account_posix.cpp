#include "platform/computer_and_account/computer_and_account_posix.h"

#include <limits.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace profiler {
namespace {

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

Expected<std::string> PosixComputerAndAccount::computerName() {
  std::vector<char> buffer(HOST_NAME_MAX + 1, '\0');
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return errnoError(errno, "gethostname");
  // Linux host names may be longer than Windows' 15 characters: kept whole.
  return shortHostName(buffer.data());
}

std::optional<std::string> PosixComputerAndAccount::accountName() {
  if (std::optional<std::string> name = accountEntry().name) return name;
  // An account without a passwd entry (a container's numeric user): the login's own name.
  for (const char* variable : {"USER", "LOGNAME"}) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::optional<std::string> PosixComputerAndAccount::accountHome() { return accountEntry().home; }

std::optional<std::string> PosixComputerAndAccount::accountFullName() {
  // GECOS: "full name,office,office phone,home phone,other" (passwd(5)).
  std::optional<std::string> gecos = accountEntry().gecos;
  if (!gecos) return std::nullopt;
  gecos->erase(std::min(gecos->find(','), gecos->size()));
  if (gecos->empty()) return std::nullopt;
  return gecos;
}

std::optional<std::string> PosixComputerAndAccount::fullyQualifiedName() {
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

std::optional<std::string> PosixComputerAndAccount::machineIdentifier() {
  // An "uninitialized" machine-id (machine-id(5), early boot) is no identifier of this machine.
  Expected<std::string> content = root_.read("etc/machine-id", 4096);
  if (!content) return std::nullopt;
  std::optional<std::string> id = machineIdFrom(*content);
  if (id && *id == "uninitialized") return std::nullopt;
  return id;
}

}  // namespace profiler
