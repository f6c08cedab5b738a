#pragma once
// Ten lines is the limit: none of these is over it.

namespace fixture {

struct Point {
  int x = 0;
  int y{0};
  int sum() const {
    // seven lines
    int s = x;
    s += y;
    return s;
  }
};

enum class Kind : int { One, Two };

inline int tenLines(int a) {
  a += 1;
  a += 1;
  a += 1;
  a += 1;
  a += 1;
  a += 1;
  a += 1;
  return a;
}

}  // namespace fixture
