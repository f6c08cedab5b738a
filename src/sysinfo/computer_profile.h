#pragma once
// The Computer Profile list: 63 lines about the computer, its user and the regional settings.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/run_step.h"
#include "report/report_line.h"
#include "sysinfo/locale_environment.h"

namespace profiler {

class ListBox;
class LocaleInfo;
class Environment;
class ComputerAndAccount;
class SystemFolder;
class Uptime;
class TextFiles;
class Toolkit;

/// What the list asks: the provider's services, the machine's facts, and the toolkit for the
/// provider's message box.
struct ComputerProfileServices {
  LocaleInfo& locale;
  Environment& environment;
  ComputerAndAccount& computerAndAccount;
  SystemFolder& systemFolder;
  Uptime& uptime;
  TextFiles& files;
  Toolkit& toolkit;
};

/// The line's label: the name left-aligned in 26 characters, then "= ".
std::string profileLabel(std::string_view name);

/// A line of the list as a report line: its label fixed, its value of the kind the line's name
/// gives (the user's and the computer's names are identifiers, the folders free text).
ReportLine profileReportLine(std::string_view item);

/// The up-time as whole minutes, an exact half going to the even neighbour: "2 Minutes".
std::string upTimeText(std::uint64_t millisecondsSinceBoot);

/// Sets MachineName to 16 blanks and lets the platform write the computer's name and a NUL
/// terminator over them; the blanks stay when it writes nothing.
void NameOfTheComputer(ComputerAndAccount& computer, std::string& MachineName);

/// Appends the 63 lines to List1 (never clearing it). A new provider replaces `provider`;
/// `computerName` receives NameOfTheComputer's buffer. A line whose value fails is left out and
/// the next one follows.
void TAB1INFOS(ListBox& List1, std::unique_ptr<GetInfomation>& provider, std::string& computerName,
               const ComputerProfileServices& services, const DebugLog& log);

}  // namespace profiler
