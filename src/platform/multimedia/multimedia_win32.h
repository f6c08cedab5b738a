#pragma once

#include <memory>

#include "platform/multimedia/multimedia.h"

namespace profiler {

/// The multimedia service on winmm.
std::unique_ptr<Multimedia> makeWin32Multimedia();

}  // namespace profiler
