#pragma once
// One line of the problem report and what kind of text it holds, so that hiding personal details
// can treat each part as what it is.

#include <functional>
#include <string>
#include <string_view>

namespace profiler {

class IdentifierMask;

enum class LineKind {
  Fixed,       ///< the system's own texts, numbers, names of releases: never changed
  Identifier,  ///< a value that names the user or the machine: hidden whole
  FreeText     ///< a value from the machine (a path, a setting, a program): loses identifiers
};

struct ReportLine {
  std::string label;  ///< the fixed part in front of the value ("Printer:\t"), never changed
  std::string value;
  LineKind kind = LineKind::Fixed;

  std::string text() const { return label + value; }
};

/// A line of the system's own text, or text typed by the user, which stays as typed.
inline ReportLine fixedLine(std::string text) { return {{}, std::move(text), LineKind::Fixed}; }
/// A line that is a value from the machine as a whole.
inline ReportLine freeTextLine(std::string text) {
  return {{}, std::move(text), LineKind::FreeText};
}

/// The line as the report holds it, always valid UTF-8 (a byte that is not is shown as "\xHH").
/// With a mask: an identifier field becomes the placeholder (an empty one stays empty), free text
/// loses the mask's identifiers, fixed text stays.
std::string renderLine(const ReportLine& line, const IdentifierMask* hidden);

/// Writes one line of the problem report (the window's PrintReportLine).
using ReportLineSink = std::function<void(const ReportLine&)>;

}  // namespace profiler
