#pragma once
// What the harnesses share: a check that turns a wrong result into a finding, and small helpers
// for the invariants "sizes within bounds" and "output only from input".

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace profiler::fuzz {

/// Aborts with the failed condition, so that libFuzzer saves the input as a reproducer.
[[noreturn]] inline void checkFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
  std::abort();
}

/// True when `piece` occurs somewhere in `whole`.
inline bool occursIn(std::string_view piece, std::string_view whole) {
  return whole.find(piece) != std::string_view::npos;
}

/// Runs `body`; an exception leaving a parser is a finding as well.
template <typename Body>
void noExceptionEscapes(Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "exception escaped the parser: %s\n", error.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "a non-standard exception escaped the parser\n");
    std::abort();
  }
}

}  // namespace profiler::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::profiler::fuzz::checkFailed(#condition, __FILE__, __LINE__))
