// Each function here is longer than ten lines but for those whose name says short.
#include <string>

#define OPEN_BRACE {
#define TABLE(x) \
  { x, x }

namespace fixture {
namespace {

// A table is data, however long.
const int kTable[][2] = {
    {1, 2},
    {3, 4},
    {5, 6},
    {7, 8},
    {9, 10},
    {11, 12},
    {13, 14},
    {15, 16},
    {17, 18},
    {19, 20},
};

// Braces in literals and comments count for nothing, a digit separator opens no character: twelve
// lines.
std::string literals(int n) {
  std::string text = "}}}}";
  text += '}';
  text += R"raw(
}
}
)raw";
  /* } */
  // }
  int thousands[] = {1'000};
  return text + std::to_string(n * thousands[0]);
}

int shortOne(int x = {}) {
  return x;
}

// A braced default argument, then the body: twelve lines.
int braced(int x = {}, int y = int{2}) {
  int sum = x;
  sum += y;
  sum += y;
  sum += y;
  sum += y;
  sum += y;
  sum += y;
  sum += y;
  sum += y;
  return sum;
}

}  // namespace

class Widget {
 public:
  // A constructor's list with braces: eleven lines.
  Widget(int a, int b)
      : a_{a},
        b_(b) {
    a_ += 1;
    a_ += 1;
    a_ += 1;
    a_ += 1;
    a_ += 1;
    a_ += 1;
    a_ += 1;
  }
  int shortInline() const { return a_; }
  bool operator==(const Widget& other) const {
    // eleven lines, lambdas inside count for it
    auto same = [&](int x, int y) {
      return x == y;
    };
    if (!same(a_, other.a_)) {
      return false;
    }
    bool b = same(b_, other.b_);
    return b;
  }

 private:
  int a_;
  int b_;
};

// A lambda bound to a name counts on its own: eleven lines.
const auto kNamedLambda = [](int x) {
  int y = x;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  return y;
};

template <typename T = int>
T templated(T x) {
  // twelve lines with the template's: a default in a template's list is no initialiser
  T y = x;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  return y;
}

// A label or a macro without a semicolon ends what came before it: the slot is short.
class Window {
  Q_OBJECT
  // one
  // two
  // three
  // four
  // five
  // six
  // seven
  // eight
  // nine
 public slots:
  void shown() {
    // short
  }
};

}  // namespace fixture

extern "C" {
int fromC(int x) {
  // inside extern "C": eleven lines
  int y = x;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  y += 1;
  return y;
}
}
