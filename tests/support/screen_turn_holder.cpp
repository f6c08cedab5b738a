// Holds the window tests' screen turn (faces/win32/screen_turn.h) for a program test that drives
// a window from outside Wine, so that no window test shows its window over that one's typing:
// prints "held" once it has the turn, and keeps it until its standard input ends.

#include <cstdio>

#include "faces/win32/screen_turn.h"

int main() {
  profiler::test::ScreenTurn turn;
  std::puts("held");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
