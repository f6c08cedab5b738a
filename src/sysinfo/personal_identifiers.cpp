#include "sysinfo/personal_identifiers.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/ascii_case.h"
#include "common/text_trim.h"
#include "platform/environment/environment.h"
#include "platform/firmware/firmware.h"
#include "platform/machine_identity/machine_identity.h"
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

void addHomeFolder(IdentifierMask& mask, const std::string& folder) {
  mask.add(folder, IdentifierShape::Name);
  // The folder's own name is usually the login name, also where the account is named otherwise.
  mask.add(std::string_view(folder).substr(folder.find_last_of("/\\") + 1), IdentifierShape::Name);
}

}  // namespace

std::vector<std::string> homeFolders(Environment& environment) {
  std::vector<std::string> folders;
  for (std::string_view name : kHomeVariables) {
    Expected<std::string> value = environment.get(name);
    if (!value) continue;
    std::string folder = trimBlanks(*value);
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    // A root folder names no one, and hiding it would hide every separator.
    if (folder.find_first_not_of("/\\") == std::string::npos) continue;
    if (folder.size() == 2 && folder[1] == ':') continue;  // "C:\"
    folders.push_back(std::move(folder));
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
  if (auto account = sources.identity.accountName()) addName(mask, *account);
  for (std::string_view name : kUserVariables) {
    if (auto value = sources.environment.get(name)) addName(mask, *value);
  }
  for (const std::string& folder : homeFolders(sources.environment)) addHomeFolder(mask, folder);
  if (auto name = sources.identity.computerName()) mask.add(*name, IdentifierShape::Name);
  if (auto host = sources.sockets.hostName()) {
    mask.add(*host, IdentifierShape::Name);
    // A full host name's first label is the computer's name on its own.
    mask.add(std::string_view(*host).substr(0, host->find('.')), IdentifierShape::Name);
  }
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
