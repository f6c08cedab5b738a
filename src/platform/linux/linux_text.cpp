/*
 * Turns the text of Linux system files into memory figures, a system name, a processor name and a
 * default printer. Each parser walks the content with forEachLine, whose visitor returns false to
 * stop early, and most lines it does not understand are passed over rather than treated as errors.
 * The functions share no state, and their results own their data, while the views used along the
 * way point into the caller's content.
 */
#include "platform/linux/linux_text.h"

#include <charconv>
#include <map>
#include <vector>

#include "common/ascii_case.h"

namespace profiler {
namespace {

std::string_view trim(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  // Once a non-blank character exists, the search from the end must find one too, so it needs no
  // check.
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Visits lines without their '\n'; a '\r' stays for the visitor to trim. A final line break adds
// no empty line: "a\nb\n" gives "a" and "b".
template <class Visit>
void forEachLine(std::string_view content, Visit visit) {
  while (!content.empty()) {
    size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    if (!visit(line)) return;
    if (end == std::string_view::npos) return;
    content.remove_prefix(end + 1);
  }
}

/// "key<blanks>: value" split at the first ':'; the key trimmed.
bool splitKeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  key = trim(line.substr(0, colon));
  value = trim(line.substr(colon + 1));
  return true;
}

// The prefix is optional and the rest must be hexadecimal to its end: "0x41" gives 65, while "0x"
// alone or "41z" gives nothing.
std::optional<std::uint64_t> parseHex(std::string_view text) {
  if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") text.remove_prefix(2);
  std::uint64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Pads to the minimum width but never shortens: hex(0x4, 2) is "0x04" and hex(0xd0c, 2) stays
// "0xd0c".
std::string hex(std::uint64_t value, int minimumDigits) {
  char buffer[20];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  std::string digits(buffer, result.ptr);
  if (static_cast<int>(digits.size()) < minimumDigits) {
    digits.insert(0, static_cast<size_t>(minimumDigits) - digits.size(), '0');
  }
  return "0x" + digits;
}

/// arm64 kernels write no name: vendor and part numbers stand for it.
std::string armName(std::string_view implementer, std::string_view part) {
  static const std::map<std::uint64_t, const char*> vendors = {
      {0x41, "ARM"}, {0x42, "Broadcom"}, {0x43, "Cavium"}, {0x48, "HiSilicon"}, {0x4e, "NVIDIA"},
      {0x50, "APM"}, {0x51, "Qualcomm"}, {0x61, "Apple"},  {0xc0, "Ampere"}};
  static const std::map<std::uint64_t, const char*> armParts = {
      {0xd03, "Cortex-A53"},  {0xd04, "Cortex-A35"},  {0xd05, "Cortex-A55"},  {0xd07, "Cortex-A57"},
      {0xd08, "Cortex-A72"},  {0xd09, "Cortex-A73"},  {0xd0a, "Cortex-A75"},  {0xd0b, "Cortex-A76"},
      {0xd0c, "Neoverse-N1"}, {0xd0d, "Cortex-A77"},  {0xd40, "Neoverse-V1"}, {0xd41, "Cortex-A78"},
      {0xd44, "Cortex-X1"},   {0xd46, "Cortex-A510"}, {0xd47, "Cortex-A710"}, {0xd48, "Cortex-X2"},
      {0xd49, "Neoverse-N2"}, {0xd4f, "Neoverse-V2"}};
  std::optional<std::uint64_t> vendor = parseHex(implementer);
  std::optional<std::uint64_t> partNumber = parseHex(part);
  if (!vendor || !partNumber) return {};
  auto v = vendors.find(*vendor);
  auto p = armParts.find(*partNumber);
  // Part numbers have meaning only within their vendor, so the table is used for implementer 0x41
  // alone: 0x41 with 0xd0c gives "ARM Neoverse-N1". Other pairs are shown as numbers.
  if (v != vendors.end() && *vendor == 0x41 && p != armParts.end()) {
    return std::string(v->second) + " " + p->second;
  }
  return "CPU implementer " + hex(*vendor, 2) + " part " + hex(*partNumber, 3);
}

// Follows shell quoting: single quotes keep their content as it is, double quotes resolve escapes,
// and text without a matching pair is returned unchanged.
std::string unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
    return std::string(value.substr(1, value.size() - 2));
  }
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    std::string out;
    std::string_view inner = value.substr(1, value.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
      char c = inner[i];
      if (c == '\\' && i + 1 < inner.size()) {
        char next = inner[i + 1];
        // Only these four characters lose their backslash inside double quotes: a\$b becomes a$b,
        // while a\nb keeps both characters.
        if (next == '"' || next == '\\' || next == '$' || next == '`') {
          out.push_back(next);
          ++i;
          continue;
        }
      }
      out.push_back(c);
    }
    return out;
  }
  return std::string(value);
}

}  // namespace

std::optional<MemoryStatus> parseMeminfo(std::string_view content) {
  std::map<std::string, std::uint64_t, std::less<>> kilobytes;
  forEachLine(content, [&](std::string_view line) {
    std::string_view key, value;
    if (!splitKeyValue(line, key, value)) return true;
    std::uint64_t number = 0;
    auto result = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the blank before the unit, so "16384 kB" yields 16384. emplace keeps the
    // first value should a key repeat.
    if (result.ec == std::errc()) kilobytes.emplace(std::string(key), number);
    return true;
  });
  auto get = [&](std::string_view key) -> std::optional<std::uint64_t> {
    auto it = kilobytes.find(key);
    if (it == kilobytes.end()) return std::nullopt;
    return it->second;
  };
  constexpr std::uint64_t kKilo = 1024;
  std::optional<std::uint64_t> total = get("MemTotal");
  if (!total) return std::nullopt;
  MemoryStatus status;
  status.totalPhys = *total * kKilo;
  if (auto available = get("MemAvailable")) {
    status.availPhys = *available * kKilo;
  } else {
    // Kernels before 3.14 have no estimate of their own.
    status.availPhys =
        (get("MemFree").value_or(0) + get("Buffers").value_or(0) + get("Cached").value_or(0)) *
        kKilo;
  }
  std::uint64_t commitLimit = *total + get("SwapTotal").value_or(0);
  std::uint64_t committed = get("Committed_AS").value_or(0);
  status.totalPageFile = commitLimit * kKilo;
  // The commitment can exceed the limit, and the unsigned difference would then wrap to a huge
  // number. With a limit of 1500 kB, 1200 committed leaves 300 and 1600 leaves 0.
  status.availPageFile = committed < commitLimit ? (commitLimit - committed) * kKilo : 0;
  return status;
}

std::string osReleasePrettyName(std::string_view content) {
  std::string pretty;
  forEachLine(content, [&](std::string_view line) {
    // Trimming also removes a '\r', which would otherwise hide the closing quote from unquote.
    line = trim(line);
    if (line.substr(0, 12) != "PRETTY_NAME=") return true;
    pretty = unquote(line.substr(12));
    return false;
  });
  // A name that is present but empty gets the fallback too.
  return pretty.empty() ? "Linux" : pretty;
}

std::string cpuinfoProcessorName(std::string_view content) {
  // The first processor's block is enough: every core of one machine has the same name.
  std::map<std::string, std::string, std::less<>> fields;
  forEachLine(content, [&](std::string_view line) {
    std::string_view key, value;
    if (!splitKeyValue(line, key, value)) return true;
    // emplace ignores a key already present, so the first processor's values stay.
    fields.emplace(std::string(key), std::string(value));
    return true;
  });
  // The order is the preference, and a field that is present but empty passes the choice on to the
  // next.
  for (const char* key : {"model name", "Processor", "cpu model", "cpu", "uarch"}) {
    auto it = fields.find(std::string_view(key));
    if (it != fields.end() && !it->second.empty()) return it->second;
  }
  auto implementer = fields.find(std::string_view("CPU implementer"));
  auto part = fields.find(std::string_view("CPU part"));
  if (implementer != fields.end() && part != fields.end()) {
    return armName(implementer->second, part->second);
  }
  return {};
}

// Takes the first matching line and keeps only its first word, with any instance: "Default
// office/draft sides=one" gives "office/draft".
std::optional<std::string> lpoptionsDefaultDestination(std::string_view content) {
  std::optional<std::string> name;
  forEachLine(content, [&](std::string_view line) {
    line = trim(line);
    // The keyword is matched without case, as CUPS does.
    if (line.size() < 8) return true;
    // A blank must follow the keyword, so a longer word that merely begins with "default" does not
    // match.
    if (!equalsIgnoringAsciiCase(line.substr(0, 7), "default") ||
        (line[7] != ' ' && line[7] != '\t')) {
      return true;
    }
    std::string_view rest = trim(line.substr(8));
    size_t end = rest.find_first_of(" \t");
    std::string_view destination = rest.substr(0, end);
    if (destination.empty()) return true;
    name = std::string(destination);
    return false;
  });
  return name;
}

}  // namespace profiler
