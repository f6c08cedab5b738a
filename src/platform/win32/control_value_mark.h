#pragma once
// A mark written into a mixer control's value buffer before the driver is asked: a 32-bit pattern
// that no value within the control's bounds takes. A value that still holds it afterwards was not
// written (Wine's software-side wave-line controls answer success and write nothing), and is
// unknown rather than the 0 a zeroed buffer would have read.

#include <cstdint>
#include <optional>

namespace profiler::win32 {

/// The values a control may hold, as its units read them: the signed units (signed, decibels)
/// take lMinimum/lMaximum, the unsigned ones (unsigned, percent) dwMinimum/dwMaximum.
struct ControlBounds {
  bool isSigned = false;
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  bool holds(std::uint32_t pattern) const;
};

/// The bounds of a control from its type (MIXERCONTROL_CONTROLTYPE_*) and its two raw Bounds
/// fields. A Boolean control holds 0 and any "true" a driver writes (1, or -1 in some); a custom
/// control's values have no bounds to judge them by: nothing.
std::optional<ControlBounds> controlBounds(std::uint32_t controlType, std::uint32_t rawMinimum,
                                           std::uint32_t rawMaximum);

/// A pattern outside the bounds; nothing when the bounds cover every pattern.
std::optional<std::uint32_t> unwrittenMark(const ControlBounds& bounds);

}  // namespace profiler::win32
