// The mountinfo parser on arbitrary text: mount points and sources are names anyone may choose.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/drive_info/drive_info_posix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  profiler::fuzz::noExceptionEscapes([&] {
    const std::vector<profiler::MountEntry> entries = profiler::parseMountInfo(content);
    std::size_t lines = 1;
    for (char c : content) lines += c == '\n';
    FUZZ_CHECK(entries.size() <= lines);
    const bool escapes = content.find('\\') != std::string_view::npos;
    for (const profiler::MountEntry& entry : entries) {
      for (const std::string* field :
           {&entry.root, &entry.mountPoint, &entry.fsType, &entry.source}) {
        FUZZ_CHECK(!field->empty());
        FUZZ_CHECK(field->size() <= content.size());
        if (escapes) continue;
        // Unescaped fields are blank-separated pieces of one line.
        FUZZ_CHECK(profiler::fuzz::occursIn(*field, content));
        FUZZ_CHECK(field->find_first_of(" \n") == std::string::npos);
      }
    }
    // Undoing escapes only ever shortens.
    FUZZ_CHECK(profiler::unescapeMountField(content).size() <= content.size());
    FUZZ_CHECK(profiler::unescapeUdevName(content).size() <= content.size());
  });
  return 0;
}
