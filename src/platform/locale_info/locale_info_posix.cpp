#include "platform/locale_info/locale_info_posix.h"

#include <iconv.h>
#include <langinfo.h>

#include <charconv>
#include <cstring>
#include <vector>

namespace profiler {
namespace {

std::string digits(unsigned value) {
  // Callers pass values below 127, so eight characters are plenty.
  char buffer[8];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

bool isFlag(char c) { return c == '_' || c == '-' || c == '0' || c == '^' || c == '#'; }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The composite conversions of strftime written out, so that their separators count.
std::string expandComposites(std::string_view picture, std::string_view ampmPicture, int depth) {
  std::string out;
  for (size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] != '%' || i + 1 == picture.size()) {
      out += picture[i];
      continue;
    }
    char next = picture[i + 1];
    std::string_view expansion;
    switch (next) {
      case 'D':
        expansion = "%m/%d/%y";
        break;
      case 'F':
        expansion = "%Y-%m-%d";
        break;
      case 'T':
        expansion = "%H:%M:%S";
        break;
      case 'R':
        expansion = "%H:%M";
        break;
      case 'r':
        expansion = ampmPicture.empty() ? "%I:%M:%S %p" : ampmPicture;
        break;
      default:
        break;
    }
    // The depth limit ends the recursion whatever the pictures contain; past it a composite is
    // copied unexpanded.
    if (expansion.empty() || depth > 2) {
      out += picture.substr(i, 2);  // also keeps "%%" whole
    } else {
      // The nested call gets the fixed 12-hour picture, so a locale picture that itself holds %r
      // is not substituted into itself again.
      out += expandComposites(expansion, "%I:%M:%S %p", depth + 1);
    }
    ++i;
  }
  return out;
}

}  // namespace

// Returns the text between the first conversion and the next percent sign: %d.%m.%Y gives a dot,
// and %T, written out as %H:%M:%S, gives a colon.
std::string separatorFromPicture(std::string_view picture, std::string_view ampmPicture) {
  std::string expanded = expandComposites(picture, ampmPicture, 0);
  std::string_view text(expanded);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    if (j < text.size() && text[j] == '%') {  // a literal percent sign
      i = j + 1;
      continue;
    }
    while (j < text.size() && isFlag(text[j])) ++j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    // Flags, a width and an E or O modifier may stand before the conversion letter: %-d/%m still
    // gives a slash.
    if (j < text.size() && (text[j] == 'E' || text[j] == 'O')) ++j;
    if (j < text.size() && isLetter(text[j])) {
      size_t start = j + 1;
      size_t end = text.find('%', start);
      return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
    }
    // No letter followed, so this is no conversion; j is already past the percent sign, so the
    // scan still advances.
    i = j;
  }
  return "";
}

// Sizes count from the radix leftwards in both forms. Bytes 3,3 give 3;0, bytes 3,2 give 3;2;0,
// and 3 followed by 127 gives a bare 3, as grouping then stops after one group.
std::string windowsGrouping(std::string_view glibcBytes) {
  std::vector<unsigned> sizes;
  bool stopped = false;
  for (char c : glibcBytes) {
    auto b = static_cast<unsigned char>(c);
    if (b == 0) break;
    if (b >= 127) {  // CHAR_MAX or -1: no further grouping
      stopped = true;
      break;
    }
    sizes.push_back(b);
  }
  // An empty list, or one that starts with a stop byte, means no grouping.
  if (sizes.empty()) return "0";
  if (!stopped) {
    // C repeats the last size to the end; Windows says so with a trailing 0.
    while (sizes.size() >= 2 && sizes.back() == sizes[sizes.size() - 2]) sizes.pop_back();
  }
  std::string out;
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (i > 0) out += ';';
    out += digits(sizes[i]);
  }
  if (!stopped) out += ";0";
  return out;
}

// Windows counts from Monday as 1, glibc from Sunday as 1: Monday 1 becomes 2, Sunday 7 becomes 7
// % 7 + 1 = 1.
int glibcDayOfWindowsDay(int windowsDay) { return windowsDay % 7 + 1; }

namespace {

// The LCTYPEs whose answer is one langinfo item as it stands: the names of the months and days,
// the signs, the pictures and the symbols.
std::optional<nl_item> plainItem(std::uint32_t lcType) {
  using namespace lctype;
  if (lcType >= kMonthName1 && lcType < kMonthName1 + 12) {
    // The nominative forms: MON_n is the genitive in Slavic and Greek locales.
    return static_cast<nl_item>(ALTMON_1 + (lcType - kMonthName1));
  }
  if (lcType >= kAbbrevMonthName1 && lcType < kAbbrevMonthName1 + 12) {
    return static_cast<nl_item>(_NL_ABALTMON_1 + (lcType - kAbbrevMonthName1));
  }
  if (lcType >= kDayName1 && lcType < kDayName1 + 7) {
    int glibcDay = glibcDayOfWindowsDay(static_cast<int>(lcType - kDayName1) + 1);
    return static_cast<nl_item>(DAY_1 + glibcDay - 1);
  }
  if (lcType >= kAbbrevDayName1 && lcType < kAbbrevDayName1 + 7) {
    int glibcDay = glibcDayOfWindowsDay(static_cast<int>(lcType - kAbbrevDayName1) + 1);
    return static_cast<nl_item>(ABDAY_1 + glibcDay - 1);
  }
  struct Plain {
    std::uint32_t lcType;
    nl_item item;
  };
  constexpr Plain kPlain[] = {
      {kNegativeSign, NEGATIVE_SIGN}, {kPositiveSign, POSITIVE_SIGN},
      {kTimeFormat, T_FMT},           {kShortDate, D_FMT},
      {kThousand, THOUSEP},           {kCurrency, CURRENCY_SYMBOL},
      {kDecimal, RADIXCHAR},
  };
  for (const Plain& plain : kPlain) {
    if (plain.lcType == lcType) return plain.item;
  }
  return std::nullopt;
}

}  // namespace

PosixLocaleInfo::PosixLocaleInfo(const std::string& name) : name_(name) {}

PosixLocaleInfo::~PosixLocaleInfo() {
  if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
}

void PosixLocaleInfo::open() {
  locale_ = newlocale(LC_ALL_MASK, name_.c_str(), static_cast<locale_t>(0));
  // A locale the environment names but the machine lacks.
  if (locale_ == static_cast<locale_t>(0)) {
    locale_ = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
  }
  if (locale_ == static_cast<locale_t>(0)) {
    locale_ = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  }
}

std::optional<std::string> PosixLocaleInfo::item(std::uint32_t lcType) {
  std::call_once(opened_, [this] { open(); });
  if (locale_ == static_cast<locale_t>(0)) return std::nullopt;
  std::optional<std::string> text = derive(lcType);
  if (!text || text->size() > kLocaleItemMaxChars) return std::nullopt;
  return toUtf8(std::move(*text));
}

std::optional<std::string> PosixLocaleInfo::toUtf8(std::string text) {
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  const char* codeset = nl_langinfo_l(CODESET, locale_);
  if (ascii || std::strcmp(codeset, "UTF-8") == 0) return text;
  // A locale of a legacy codeset (de_DE in ISO-8859-1): its text would not be UTF-8.
  iconv_t converter = iconv_open("UTF-8", codeset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // A character takes at most four bytes in UTF-8, so this holds any text of one byte per
  // character. März in ISO-8859-1 is 4 bytes: 16 are reserved, 5 used, and the resize below cuts
  // the rest.
  std::string out(text.size() * 4, '\0');
  char* in = text.data();
  size_t inLeft = text.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::optional<std::string> PosixLocaleInfo::derive(std::uint32_t lcType) {
  auto langinfo = [this](nl_item item) { return std::string(nl_langinfo_l(item, locale_)); };
  auto byteOf = [this](nl_item item) {
    return static_cast<unsigned char>(nl_langinfo_l(item, locale_)[0]);
  };
  if (std::optional<nl_item> plain = plainItem(lcType)) return langinfo(*plain);
  using namespace lctype;
  switch (lcType) {
    case kPositiveSignPosition:
    case kNegativeSignPosition: {
      // C and Windows number the positions alike; anything else means "unspecified".
      unsigned position = byteOf(lcType == kPositiveSignPosition ? P_SIGN_POSN : N_SIGN_POSN);
      if (position > 4) return std::nullopt;
      return digits(position);
    }
    case kTimeSeparator:
      return separatorFromPicture(langinfo(T_FMT), langinfo(T_FMT_AMPM));
    case kDateSeparator:
      return separatorFromPicture(langinfo(D_FMT), langinfo(T_FMT_AMPM));
    case kLeadingZero:
      return "1";  // printf and strfmon always write the 0 before the radix
    case kDigits: {
      unsigned fraction = byteOf(FRAC_DIGITS);
      if (fraction >= 127) return std::nullopt;
      return digits(fraction);
    }
    case kGrouping:
      return windowsGrouping(langinfo(GROUPING));
    case kEnglishLanguage:
    case kEnglishCountry: {
      // C and POSIX name no language; C's territory "ISO" is no country.
      std::string name = langinfo(_NL_LOCALE_NAME(LC_IDENTIFICATION));
      if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return std::nullopt;
      return langinfo(lcType == kEnglishLanguage ? _NL_IDENTIFICATION_LANGUAGE
                                                 : _NL_IDENTIFICATION_TERRITORY);
    }
    default:
      return std::nullopt;  // the long date picture among them: glibc has none
  }
}

}  // namespace profiler
