// The settings INI parser on arbitrary bytes: a settings file is whatever the user left there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/settings_ini.h"

namespace {

using profiler::IniSection;

bool sameSections(const std::vector<IniSection>& a, const std::vector<IniSection>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].settings != b[i].settings) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  profiler::fuzz::noExceptionEscapes([&] {
    const std::vector<IniSection> sections = profiler::parseSettingsIni(content);

    std::size_t lines = 1;
    for (char c : content) lines += c == '\n';
    std::size_t entries = sections.size();
    const bool escapes = content.find('\\') != std::string_view::npos;
    for (const IniSection& section : sections) {
      entries += section.settings.size();
      FUZZ_CHECK(section.name.size() <= content.size());
      if (!escapes) FUZZ_CHECK(profiler::fuzz::occursIn(section.name, content));
      for (const auto& setting : section.settings) {
        FUZZ_CHECK(setting.name.size() + setting.value.size() <= content.size());
        if (escapes) continue;
        // Without escapes every text is a piece of one line of the file.
        FUZZ_CHECK(profiler::fuzz::occursIn(setting.name, content));
        FUZZ_CHECK(profiler::fuzz::occursIn(setting.value, content));
        FUZZ_CHECK(setting.name.find('\n') == std::string::npos);
        FUZZ_CHECK(setting.value.find('\n') == std::string::npos);
        FUZZ_CHECK(setting.name.empty() ||
                   (setting.name.front() != ' ' && setting.name.back() != ' ' &&
                    setting.name.front() != '\t' && setting.name.back() != '\t'));
      }
    }
    // One section or setting per line at most.
    FUZZ_CHECK(entries <= lines);

    // A line end after the last line changes nothing.
    FUZZ_CHECK(sameSections(sections, profiler::parseSettingsIni(std::string(content) + "\n")));

    // Unescaping only ever shortens.
    FUZZ_CHECK(profiler::unescapeIniText(content).size() <= content.size());
  });
  return 0;
}
