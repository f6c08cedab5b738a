#pragma once
// The sound devices whose drivers report a problem: the present devices of the "Sound, video and
// game controllers" class that the device manager marks with a warning, and their problem codes.

#include <vector>

#include "common/expected.h"
#include "platform/sound_system/sound_system.h"

namespace profiler::win32 {

/// A failure when the device list cannot be had.
Expected<std::vector<SoundDriverProblem>> soundDriverProblems();

}  // namespace profiler::win32
