// The /proc/<pid>/stat parser and the exe link's base name on arbitrary bytes: a program chooses
// its own command name and file name, parentheses, blanks and line breaks included.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/process_snapshot/process_snapshot_posix.h"

namespace {

std::string decimal(std::uint64_t value) {
  char digits[24];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  profiler::fuzz::noExceptionEscapes([&] {
    // Any text as it stands.
    if (auto stat = profiler::parseProcStat(content)) {
      // The name lies between the first "(" and the last ")".
      const std::size_t open = content.find('(');
      const std::size_t close = content.rfind(')');
      FUZZ_CHECK(open != std::string_view::npos && close != std::string_view::npos);
      FUZZ_CHECK(stat->comm == content.substr(open + 1, close - open - 1));
    }

    // The input as a command name in a well-formed line, as the kernel would write it: the
    // name and the flags come back whatever the name holds.
    std::uint64_t flags = 0;
    for (std::size_t i = 0; i < size && i < 8; ++i) flags = flags << 8 | data[i];
    const std::string line = "4242 (" + std::string(content) + ") S 1 4242 4242 0 -1 " +
                             decimal(flags) + " 170 0 0 0 1 2 0 0 20 0 1 0 77\n";
    const auto stat = profiler::parseProcStat(line);
    FUZZ_CHECK(stat.has_value());
    FUZZ_CHECK(stat->comm == content);
    FUZZ_CHECK(stat->flags == flags);

    const std::string base = profiler::exeBaseName(content);
    FUZZ_CHECK(base.find('/') == std::string::npos);
    FUZZ_CHECK(profiler::fuzz::occursIn(base, content));
  });
  return 0;
}
