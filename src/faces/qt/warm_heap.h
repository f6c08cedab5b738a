#pragma once
// The heap made ready for the window's first paint in one call.

#include <cstddef>

namespace profiler {

/// Maps `bytes` of heap memory in one call and leaves them free for what is allocated next, the
/// window's backing store above all, which would otherwise take a page fault for every page it
/// first touches: a fault costs tens of microseconds on a virtual machine, and the backing store
/// alone is a few hundred pages. False, and nothing done, where the C library or the kernel has
/// no means, or a sanitizer's allocator stands in for the C library's.
bool warmHeap(std::size_t bytes);

}  // namespace profiler
