#include "sysinfo/personal_identifiers.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "common/ascii_case.h"
#include "common/text_trim.h"
#include "platform/app_runtime/app_runtime.h"
#include "platform/computer_and_account/computer_and_account.h"
#include "platform/environment/environment.h"
#include "platform/firmware/firmware.h"
#include "platform/sockets/sockets.h"

namespace profiler {
namespace {

// The environment's names for the user, in the spellings programs use; the lookup ignores case,
// an exact match first, so each spelling present gives its own value.
constexpr std::string_view kUserVariables[] = {"USER",     "LOGNAME",  "USERNAME",
                                               "username", "Username", "user"};
constexpr std::string_view kHomeVariables[] = {"HOME", "USERPROFILE"};

void addName(IdentifierMask& mask, std::string_view name) {
  const std::string trimmed = trimBlanks(name);
  mask.add(trimmed, IdentifierShape::Name);
  // A domain account names the user in its last part ("CORP\carol"), a mail-like one in its
  // first ("carol@corp.example"); home folders and other programs use that part alone.
  std::string_view whole = trimmed;
  if (std::size_t slash = whole.rfind('\\'); slash != std::string_view::npos) {
    mask.add(whole.substr(slash + 1), IdentifierShape::Name);
  }
  if (std::size_t at = whole.find('@'); at != std::string_view::npos && at > 0) {
    mask.add(whole.substr(0, at), IdentifierShape::Name);
  }
}

// The person's full name, and each of its words on its own: a path or a setting may hold either.
// A directory's display name may put the family name first ("Doe, Jane").
void addFullName(IdentifierMask& mask, std::string_view fullName) {
  constexpr std::string_view kBetweenWords = " \t,";
  addName(mask, fullName);
  std::string_view rest = fullName;
  while (!rest.empty()) {
    const std::size_t begin = rest.find_first_not_of(kBetweenWords);
    if (begin == std::string_view::npos) break;
    rest.remove_prefix(begin);
    const std::size_t end = std::min(rest.find_first_of(kBetweenWords), rest.size());
    addName(mask, rest.substr(0, end));
    rest.remove_prefix(end);
  }
}

// Domains that every such machine has: they name no one, and hiding them would hide common words.
bool namesNoDomain(std::string_view domain) {
  static constexpr std::string_view kCommon[] = {"localdomain", "local",    "lan",      "home",
                                                 "home.arpa",   "internal", "localhost"};
  const std::string lower = lowerAscii(domain);
  return std::find(std::begin(kCommon), std::end(kCommon), lower) != std::end(kCommon);
}

// A host name, its first label (the computer's name on its own) and its domain, which a full name
// elsewhere in the text would keep beside the hidden label.
void addHostName(IdentifierMask& mask, std::string_view host) {
  const std::string name = trimBlanks(host);
  mask.add(name, IdentifierShape::Name);
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return;
  mask.add(std::string_view(name).substr(0, dot), IdentifierShape::Name);
  const std::string_view domain = std::string_view(name).substr(dot + 1);
  if (!namesNoDomain(domain)) mask.add(domain, IdentifierShape::Name);
}

std::optional<std::string> usableHome(std::string_view value) {
  std::string folder = trimBlanks(value);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // A root folder names no one, and hiding it would hide every separator.
  if (folder.find_first_not_of("/\\") == std::string::npos) return std::nullopt;
  if (folder.size() == 2 && folder[1] == ':') return std::nullopt;  // "C:\"
  return folder;
}

void addHomeFolder(IdentifierMask& mask, const std::string& folder) {
  mask.add(folder, IdentifierShape::Name);
  // The folder's own name is usually the login name, also where the account is named otherwise.
  mask.add(std::string_view(folder).substr(folder.find_last_of("/\\") + 1), IdentifierShape::Name);
}

}  // namespace

std::vector<std::string> homeFolders(Environment& environment, ComputerAndAccount& account,
                                     AppRuntime& runtime) {
  std::vector<std::optional<std::string>> named;
  for (std::string_view name : kHomeVariables) {
    if (Expected<std::string> value = environment.get(name)) named.push_back(usableHome(*value));
  }
  // Where HOME is not set (a service, `env -i`) the program's folders come from here.
  if (std::optional<std::string> home = account.accountHome()) named.push_back(usableHome(*home));
  std::vector<std::string> folders;
  auto keep = [&folders](const std::optional<std::string>& folder) {
    if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end()) {
      folders.push_back(*folder);
    }
  };
  for (const std::optional<std::string>& folder : named) keep(folder);
  // A home that is a link: the program's own folder and the paths it resolves show where it leads.
  const std::size_t given = folders.size();
  for (std::size_t i = 0; i < given; ++i) {
    if (std::optional<std::string> real = runtime.realPath(folders[i])) keep(usableHome(*real));
  }
  return folders;
}

bool namesNoMachine(std::string_view serial) {
  if (serial.find_first_not_of("0 .-") == std::string_view::npos) return true;
  static constexpr std::string_view kFillers[] = {"to be filled by o.e.m.",
                                                  "default string",
                                                  "system serial number",
                                                  "not specified",
                                                  "not applicable",
                                                  "none",
                                                  "n/a",
                                                  "invalid",
                                                  "chassis serial number",
                                                  "serial number",
                                                  "0123456789",
                                                  "123456789",
                                                  "ffffffff",
                                                  "oem",
                                                  "unknown",
                                                  "not present."};
  const std::string lower = lowerAscii(trimBlanks(serial));
  return std::find(std::begin(kFillers), std::end(kFillers), lower) != std::end(kFillers);
}

IdentifierMask collectPersonalIdentifiers(const PersonalIdentifierSources& sources) {
  IdentifierMask mask;
  if (auto account = sources.computerAndAccount.accountName()) addName(mask, *account);
  for (std::string_view name : kUserVariables) {
    if (auto value = sources.environment.get(name)) addName(mask, *value);
  }
  if (auto fullName = sources.computerAndAccount.accountFullName()) addFullName(mask, *fullName);
  for (const std::string& folder :
       homeFolders(sources.environment, sources.computerAndAccount, sources.runtime)) {
    addHomeFolder(mask, folder);
  }
  if (auto name = sources.computerAndAccount.computerName()) mask.add(*name, IdentifierShape::Name);
  if (auto host = sources.sockets.hostName()) addHostName(mask, *host);
  if (auto fqdn = sources.computerAndAccount.fullyQualifiedName()) addHostName(mask, *fqdn);
  for (const std::string& address : sources.sockets.networkAddresses()) {
    mask.add(address, IdentifierShape::Address);
  }
  if (auto bioses = sources.firmware.bioses()) {
    for (const BiosFacts& bios : *bioses) {
      const std::optional<std::string>& serial = bios.serialNumber;
      if (serial && !namesNoMachine(*serial)) mask.add(*serial, IdentifierShape::Name);
    }
  }
  return mask;
}

}  // namespace profiler
