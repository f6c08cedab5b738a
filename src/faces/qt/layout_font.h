#pragma once
// The layout's fonts on this host: Windows fonts that are missing here give way to the nearest
// family installed.

#include <QFont>

#include "toolkit/layout.h"

namespace profiler {

QFont fontFor(const FontChoice& choice);

/// The font every control has unless the layout says otherwise.
bool isWindowFont(const FontChoice& font);

}  // namespace profiler
