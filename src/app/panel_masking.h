#pragma once
// "Hide personal details" on the panels: each control that shows what the report shows loses the
// same identifiers, by the same kinds of text, as the report's lines.

#include "report/identifier_mask.h"

namespace profiler {

class Toolkit;

/// Masks the panels that show the machine's values: the identifier labels become the
/// placeholder, the machine's free text loses the identifiers, captions and numbers stay. The
/// tab where the user types keeps its texts as typed; drop-down lists keep their device names.
void maskPanels(Toolkit& toolkit, const IdentifierMask& hidden);

}  // namespace profiler
