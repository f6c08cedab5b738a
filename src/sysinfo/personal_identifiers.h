#pragma once
// The identifiers of this machine and its user that "Hide personal details" keeps out of the
// report, the panels, the log and the e-mail: gathered from every source the report reads.

#include <string>
#include <vector>

#include "report/identifier_mask.h"

namespace profiler {

class AppRuntime;
class Environment;
class ComputerAndAccount;
class Sockets;
class Firmware;

struct PersonalIdentifierSources {
  ComputerAndAccount& computerAndAccount;
  Sockets& sockets;
  Firmware& firmware;
  Environment& environment;
  AppRuntime& runtime;
};

/// The account's name (and its parts: "carol" of "CORP\carol" and of "carol@corp.example"), the
/// user names the environment gives (USER, LOGNAME, USERNAME), the person's full name and each of
/// its words, every home folder (homeFolders) and its own name, the computer's name, host name and
/// fully qualified name (their first label, and the domain after it), every address of the
/// machine's interfaces but loopback ones, and the BIOS serial number when it names a machine.
/// The WAN and LAN addresses the report writes are added when they are known.
IdentifierMask collectPersonalIdentifiers(const PersonalIdentifierSources& sources);

/// The user's home folders: those the environment names (HOME, USERPROFILE), the one the account
/// database names (used where HOME is not set), and the real path of each where a link leads
/// elsewhere; trimmed, without separators at their end, each once. A root ("/", "C:\\") names no
/// one and is left out.
std::vector<std::string> homeFolders(Environment& environment, ComputerAndAccount& account,
                                     AppRuntime& runtime);

/// A BIOS serial number that firmware writes where the maker left it out ("0", "To be filled by
/// O.E.M.", "Default string" ...): it names no machine.
bool namesNoMachine(std::string_view serial);

}  // namespace profiler
