// The SMBIOS parsers on arbitrary bytes: firmware tables are written by the board's maker, and a
// damaged or hand-made table must not take the report down.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/smbios_table.h"

namespace {

void checkString(const std::string& text, std::string_view table) {
  // A structure's string is one NUL-terminated piece of the table.
  FUZZ_CHECK(text.find('\0') == std::string::npos);
  FUZZ_CHECK(profiler::fuzz::occursIn(text, table));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  profiler::fuzz::noExceptionEscapes([&] {
    if (auto version = profiler::parseSmbiosEntryPoint(bytes)) {
      FUZZ_CHECK(version->major >= 0 && version->major <= 255);
      FUZZ_CHECK(version->minor >= 0 && version->minor <= 255);
    }

    const profiler::SmbiosFacts facts = profiler::parseSmbiosTable(bytes);
    if (!facts.hasBiosInformation) FUZZ_CHECK(facts.biosCharacteristics.empty());
    for (std::size_t i = 0; i < facts.biosCharacteristics.size(); ++i) {
      FUZZ_CHECK(facts.biosCharacteristics[i] >= 0 && facts.biosCharacteristics[i] < 48);
      if (i > 0) FUZZ_CHECK(facts.biosCharacteristics[i - 1] < facts.biosCharacteristics[i]);
    }
    if (facts.systemSerialNumber) checkString(*facts.systemSerialNumber, bytes);
    if (facts.currentLanguage) checkString(*facts.currentLanguage, bytes);
    FUZZ_CHECK(facts.installableLanguages || facts.languages.empty());
    if (facts.installableLanguages) {
      FUZZ_CHECK(*facts.installableLanguages >= 0 && *facts.installableLanguages <= 255);
      FUZZ_CHECK(facts.languages.size() <= static_cast<std::size_t>(*facts.installableLanguages));
    }
    for (const std::string& language : facts.languages) checkString(language, bytes);
  });
  return 0;
}
