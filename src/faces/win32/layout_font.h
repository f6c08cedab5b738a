#pragma once
// The layout's fonts as GDI fonts: a family missing on the host gives way to the nearest one of
// the same pitch and kind.

#include <windows.h>

#include "toolkit/layout.h"

namespace profiler {

/// A new font for the choice at the given pixels per logical inch; the caller deletes it.
HFONT createFont(const FontChoice& choice, double dpi);

}  // namespace profiler
