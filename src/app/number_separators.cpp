#include "app/number_separators.h"

#include "common/visible_text.h"
#include "platform/locale_info/locale_info.h"
#include "platform/platform.h"

namespace profiler {

NumberSeparators userNumberSeparators(Platform& platform) {
  NumberSeparators separators;
  // A locale may have no thousands separator at all (C, pt_PT): that is an answer, kept as "".
  if (auto decimal = platform.locale.item(lctype::kDecimal); decimal && !decimal->empty()) {
    separators.decimalSeparator = visibleText(std::move(*decimal));
  }
  if (auto thousands = platform.locale.item(lctype::kThousand)) {
    separators.thousandsSeparator = visibleText(std::move(*thousands));
  }
  return separators;
}

}  // namespace profiler
