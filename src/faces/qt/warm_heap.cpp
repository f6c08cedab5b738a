#include "faces/qt/warm_heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

// A sanitizer's allocator stands in for the C library's, and keeps freed memory out of use.
#if defined(__SANITIZE_ADDRESS__)
#define PROFILER_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define PROFILER_OWN_ALLOCATOR 1
#endif
#endif

namespace profiler {

bool warmHeap(std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE) && !defined(PROFILER_OWN_ALLOCATOR)
  // Blocks this large come from the heap, not from mappings of their own, and freeing them keeps
  // the memory in the heap for the next ones.
  constexpr int kLargestFromHeap = 32 << 20;
  constexpr int kKeptFree = 64 << 20;
  if (bytes == 0 || bytes > static_cast<std::size_t>(kLargestFromHeap)) return false;
  mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
  constexpr std::uintptr_t kPage = 4096;
  void* block = std::malloc(bytes + 2 * kPage);
  if (block == nullptr) return false;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  // Kernels before 5.14 refuse the advice: the pages are then faulted in as they are used.
  const bool populated = ::madvise(reinterpret_cast<void*>(first), bytes, MADV_POPULATE_WRITE) == 0;
  std::free(block);
  return populated;
#else
  (void)bytes;
  return false;
#endif
}

}  // namespace profiler
