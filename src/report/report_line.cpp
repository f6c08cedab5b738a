#include "report/report_line.h"

#include "common/visible_text.h"
#include "report/identifier_mask.h"

namespace profiler {
namespace {

std::string maskedByKind(const ReportLine& line, const IdentifierMask* hidden) {
  if (hidden == nullptr) return line.text();
  switch (line.kind) {
    case LineKind::Fixed:
      return line.text();
    case LineKind::Identifier:
      return line.value.empty() ? line.label : line.label + std::string(kHiddenPlaceholder);
    case LineKind::FreeText:
      return line.label + hidden->maskFreeText(line.value);
  }
  return line.text();
}

}  // namespace

std::string renderLine(const ReportLine& line, const IdentifierMask* hidden) {
  // Values from the machine were shown visibly where they were read; a typed text (a command
  // line's arguments are bytes) is made valid here, so that the whole report is valid UTF-8.
  return validUtf8Text(maskedByKind(line, hidden));
}

}  // namespace profiler
