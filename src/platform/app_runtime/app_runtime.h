#pragma once
// Facts about the running program and the user's folders.

#include <optional>
#include <string>

#include "common/expected.h"

namespace profiler {

struct LocalDate {
  int year = 0;   ///< four digits
  int month = 0;  ///< 1..12
  int day = 0;    ///< 1..31
};

/// A moment on the platform's clock as its local time shows it.
struct LocalTime {
  LocalDate date;
  int hour = 0;    ///< 0..23
  int minute = 0;  ///< 0..59
  int second = 0;  ///< 0..60 (a leap second)
  /// Local time minus UTC in minutes (east of Greenwich positive), daylight saving included.
  int utcOffsetMinutes = 0;
};

class AppRuntime {
 public:
  virtual ~AppRuntime() = default;
  /// The folder of the running executable, without a trailing separator except at a root.
  virtual Expected<std::string> executableFolder() = 0;
  virtual LocalDate localDate() = 0;
  /// Now, to the second, with the local time's offset from UTC.
  virtual LocalTime localTime() = 0;
  /// The user's documents folder (XDG documents, else home; CSIDL_PERSONAL on Windows).
  virtual Expected<std::string> documentsFolder() = 0;
  /// The folder's real path, every link on the way resolved; nothing when it does not exist or
  /// cannot be resolved.
  virtual std::optional<std::string> realPath(const std::string& folder) = 0;
  /// True when a new file can be created in the folder by this user.
  virtual bool isWritableFolder(const std::string& folder) = 0;
  /// The character that joins a folder and a file name ('/' or '\\').
  virtual char pathSeparator() const = 0;
};

}  // namespace profiler
