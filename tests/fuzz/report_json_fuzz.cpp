// The text report reader on arbitrary bytes: support feeds it whatever arrived by mail.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "report/report_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  profiler::fuzz::noExceptionEscapes([&] {
    const profiler::ReportJson converted = profiler::reportTextToJson(content);
    std::size_t lines = 1;
    for (char c : content) lines += c == '\n';
    if (!converted.json) {
      // An error names a line of the text.
      FUZZ_CHECK(converted.errorLine >= 1 && converted.errorLine <= lines);
      FUZZ_CHECK(!converted.error.empty());
      return;
    }
    // Valid JSON, one object, ASCII only, whatever the bytes were.
    for (char c : *converted.json) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(*converted.json);
    FUZZ_CHECK(document.is_object());
    // Format 2: the format first, and every known section a member, whatever the text held.
    FUZZ_CHECK(!document.empty() && document.begin().key() == "Report Format");
    FUZZ_CHECK(document["Report Format"].is_null() || document["Report Format"] >= 1);
    for (const char* member : {"Machine Key", "Veldmark Problem Report", "Quellar II Settings",
                               "Computer Profile", "System Info", "BIOS", "Findings"}) {
      FUZZ_CHECK(document.contains(member));
    }
    // At most one note per line, and never more than the named ones, a count and a cut line.
    FUZZ_CHECK(converted.skipped.size() <= lines);
    FUZZ_CHECK(converted.skipped.size() <= profiler::kNamedSkippedLines + 2);
  });
  return 0;
}
