#include "app/number_separators.h"

namespace profiler {

NumberSeparators userNumberSeparators(Platform&) {
  // The platform bundle has no locale service yet: the defaults stand in until it is wired here.
  return NumberSeparators{};
}

}  // namespace profiler
