/*
 * Renders a report line, masking its value by kind when given a mask.
 */
#include "report/report_line.h"

#include "report/identifier_mask.h"

namespace profiler {

std::string renderLine(const ReportLine& line, const IdentifierMask* hidden) {
  if (hidden == nullptr) return line.text();
  switch (line.kind) {
    case LineKind::Fixed:
      return line.text();
    case LineKind::Identifier:
      return line.value.empty() ? line.label : line.label + std::string(kHiddenPlaceholder);
    case LineKind::FreeText:
      // The label bypasses the mask, so an identifier that matches its wording cannot alter it.
      return line.label + hidden->maskFreeText(line.value);
  }
  return line.text();
}

}  // namespace profiler
