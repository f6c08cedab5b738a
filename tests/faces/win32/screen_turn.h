// Keys sent with SendInput reach the foreground window, and a window that shows takes the
// foreground. Window tests running at the same time in other processes (ctest -j2) take turns,
// so that none shows its window over another's typing. Hold one from before the window is made
// until after it is gone.
#pragma once

#include <windows.h>

namespace profiler::test {

class ScreenTurn {
 public:
  ScreenTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\computer-profiler-face-tests")) {
    if (mutex_ != nullptr) WaitForSingleObject(mutex_, 300000);
  }
  ~ScreenTurn() {
    if (mutex_ == nullptr) return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  ScreenTurn(const ScreenTurn&) = delete;
  ScreenTurn& operator=(const ScreenTurn&) = delete;

 private:
  HANDLE mutex_;
};

}  // namespace profiler::test
