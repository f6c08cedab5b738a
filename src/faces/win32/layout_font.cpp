#include "faces/win32/layout_font.h"

#include <cmath>

#include "platform/win32/text.h"

namespace profiler {

HFONT createFont(const FontChoice& choice, double dpi) {
  const bool fixedPitch = choice.family == "Courier New";
  // Negative: the character height (the point size), not the cell height.
  const int height = -static_cast<int>(std::lround(choice.points * dpi / 72.0));
  return CreateFontW(height, 0, 0, 0, choice.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     // A host without the family gets the nearest of the same pitch and kind.
                     fixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS),
                     win32::wideFromUtf8(choice.family).c_str());
}

}  // namespace profiler
