#pragma once
// Modifier keys held down while the message being handled was sent.

#include <windows.h>

namespace profiler {

inline bool keyHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

}  // namespace profiler
