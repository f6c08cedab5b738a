/*
 * Holds the program version as compile-time integers, here 1.0.2.
 */
#pragma once

namespace profiler {

struct ProgramVersion {
  int major;
  int minor;
  int revision;
};

inline constexpr ProgramVersion kProgramVersion{1, 0, 2};

}  // namespace profiler
