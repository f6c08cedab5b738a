#pragma once
// A value or the reason it could not be had. Platform services return this instead of throwing
// across the platform boundary (GCC 12 has no std::expected).

#include <string>
#include <utility>
#include <variant>

namespace profiler {

enum class ErrorKind { NotSupported, Denied, NotFound, Failed };

struct PlatformError {
  ErrorKind kind = ErrorKind::Failed;
  std::string message;  ///< the operating system's own text, for the --verbose log and messages
};

template <class T>
class Expected {
 public:
  Expected(T value) : state_(std::move(value)) {}
  Expected(PlatformError error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const PlatformError& error() const { return std::get<1>(state_); }
  T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

 private:
  std::variant<T, PlatformError> state_;
};

/// Success without a value.
struct Done {};
using Status = Expected<Done>;

inline PlatformError failure(ErrorKind kind, std::string message) {
  return PlatformError{kind, std::move(message)};
}

}  // namespace profiler
