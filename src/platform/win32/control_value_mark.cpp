#include "platform/win32/control_value_mark.h"

namespace profiler::win32 {
namespace {

// MIXERCONTROL_CT_UNITS_* (mmsystem.h): the units field of a control type.
constexpr std::uint32_t kUnitsMask = 0x00FF0000;
constexpr std::uint32_t kBoolean = 0x00010000;
constexpr std::uint32_t kSigned = 0x00020000;
constexpr std::uint32_t kUnsigned = 0x00030000;
constexpr std::uint32_t kDecibels = 0x00040000;
constexpr std::uint32_t kPercent = 0x00050000;

// Tried in order. Bounds that hold the first two span every signed value; bounds that hold the
// last two span every unsigned one; so a mark is found whenever one exists.
constexpr std::uint32_t kCandidates[] = {0x7FFFFFFF, 0x80000000, 0x00000000, 0xFFFFFFFF};

}  // namespace

bool ControlBounds::holds(std::uint32_t pattern) const {
  const std::int64_t value =
      isSigned ? std::int64_t{static_cast<std::int32_t>(pattern)} : std::int64_t{pattern};
  return minimum <= value && value <= maximum;
}

std::optional<ControlBounds> controlBounds(std::uint32_t controlType, std::uint32_t rawMinimum,
                                           std::uint32_t rawMaximum) {
  auto asSigned = [](std::uint32_t raw) { return std::int64_t{static_cast<std::int32_t>(raw)}; };
  switch (controlType & kUnitsMask) {
    case kBoolean:
      return ControlBounds{true, -1, 1};
    case kSigned:
    case kDecibels:
      return ControlBounds{true, asSigned(rawMinimum), asSigned(rawMaximum)};
    case kUnsigned:
    case kPercent:
      return ControlBounds{false, std::int64_t{rawMinimum}, std::int64_t{rawMaximum}};
    default:
      return std::nullopt;
  }
}

std::optional<std::uint32_t> unwrittenMark(const ControlBounds& bounds) {
  for (std::uint32_t candidate : kCandidates) {
    if (!bounds.holds(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace profiler::win32
