/*
 * Reads IPv6 addresses into their 16 bytes and finds the spellings of given ones in free text.
 * parseIpv6 splits a text at "::", has parseGroups read each side (a dotted tail through
 * parseDotted) and lays the groups into the value from both ends. ipv6Spans cuts a text into runs
 * of address characters, parses the likely ones and compares bytes, so the spelling does not
 * matter. Malformed input gives an empty result, not an error.
 */
#include "report/ipv6_address.h"

#include <algorithm>

namespace profiler {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Wider than an address: words like "bad" pass as well and drop out later for want of colons.
bool isAddressByte(char c) { return hexValue(c) >= 0 || c == ':' || c == '.'; }

// A dotted IPv4 address of four decimal parts, each 0..255 without a leading zero.
std::optional<std::array<std::uint8_t, 4>> parseDotted(std::string_view text) {
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t part = 0; part < 4; ++part) {
    std::size_t digits = 0;
    unsigned value = 0;
    // Stopping after three digits keeps `value` at 999 or less; a fourth digit then fails as a
    // missing dot or as leftover text.
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 3) {
      value = value * 10 + static_cast<unsigned>(text[digits] - '0');
      ++digits;
    }
    if (digits == 0 || value > 255 || (digits > 1 && text[0] == '0')) return std::nullopt;
    bytes[part] = static_cast<std::uint8_t>(value);
    text.remove_prefix(digits);
    if (part < 3) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  return bytes;
}

// The 16-bit groups of one side of "::" (or of a whole address without one), a dotted tail
// counting as two groups; false when the side is not well formed.
bool parseGroups(std::string_view text, std::vector<std::uint16_t>& groups, bool dottedAllowed) {
  // An empty side is normal next to "::". An empty whole address leaves no groups, and parseIpv6
  // refuses it by their count.
  if (text.empty()) return true;
  while (true) {
    const std::size_t colon = text.find(':');
    const std::string_view group = text.substr(0, colon);
    if (colon == std::string_view::npos && dottedAllowed &&
        group.find('.') != std::string_view::npos) {
      auto dotted = parseDotted(group);
      if (!dotted) return false;
      // The parts 192, 0, 2 and 5 become the groups 0xc000 and 0x0205.
      groups.push_back(static_cast<std::uint16_t>((*dotted)[0] << 8 | (*dotted)[1]));
      groups.push_back(static_cast<std::uint16_t>((*dotted)[2] << 8 | (*dotted)[3]));
      return true;
    }
    // A group is empty where a single colon starts or ends a side, as in "1:".
    if (group.empty() || group.size() > 4) return false;
    unsigned value = 0;
    for (char c : group) {
      const int digit = hexValue(c);
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    groups.push_back(static_cast<std::uint16_t>(value));
    if (colon == std::string_view::npos) return true;
    text.remove_prefix(colon + 1);
  }
}

}  // namespace

std::optional<Ipv6Value> parseIpv6(std::string_view text) {
  std::vector<std::uint16_t> head, tail;
  const std::size_t gap = text.find("::");
  const bool compressed = gap != std::string_view::npos;
  if (compressed) {
    // Searching from gap + 1 also catches ":::".
    if (text.find("::", gap + 1) != std::string_view::npos) return std::nullopt;
    if (!parseGroups(text.substr(0, gap), head, false) ||
        !parseGroups(text.substr(gap + 2), tail, true)) {
      return std::nullopt;
    }
    // At most seven written groups, so that "::" stands for at least one.
    if (head.size() + tail.size() > 7) return std::nullopt;
  } else {
    if (!parseGroups(text, head, true) || head.size() != 8) return std::nullopt;
  }
  Ipv6Value value{};
  auto put = [&value](std::size_t index, std::uint16_t group) {
    value[2 * index] = static_cast<std::uint8_t>(group >> 8);
    value[2 * index + 1] = static_cast<std::uint8_t>(group & 0xff);
  };
  for (std::size_t i = 0; i < head.size(); ++i) put(i, head[i]);
  // The tail is aligned to the end, and the groups between keep their zeros. In "2001:db8::1" the
  // head fills groups 0 and 1, and the tail's one group goes to 8 - 1 + 0 = 7, bytes 14 and 15.
  for (std::size_t i = 0; i < tail.size(); ++i) put(8 - tail.size() + i, tail[i]);
  return value;
}

std::vector<std::pair<std::size_t, std::size_t>> ipv6Spans(std::string_view text,
                                                           const std::vector<Ipv6Value>& values) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  if (values.empty()) return spans;
  for (std::size_t at = 0; at < text.size();) {
    if (!isAddressByte(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && isAddressByte(text[end])) ++end;
    // Taken before `end` is trimmed: the scan resumes behind the whole run, so spans come out
    // ascending and never overlap.
    const std::size_t next = end;
    std::size_t begin = at;
    // A single colon in front belongs to a label ("addr:2001:db8::1"), not to the address.
    if (text.compare(begin, 1, ":") == 0 && text.compare(begin, 2, "::") != 0) ++begin;
    const std::string_view run = text.substr(begin, end - begin);
    if (std::count(run.begin(), run.end(), ':') >= 2) {
      // The run whole, else without the dot or single colon that may follow the address.
      for (int attempt = 0; attempt < 2 && end > begin; ++attempt) {
        const std::optional<Ipv6Value> value = parseIpv6(text.substr(begin, end - begin));
        if (value && std::find(values.begin(), values.end(), *value) != values.end()) {
          spans.emplace_back(begin, end);
          break;
        }
        // Two colons mean at least two bytes, so end - 2 stays inside the run. A closing "::" is
        // part of the address ("2001:db8::") and is not trimmed.
        if (text[end - 1] == '.' || (text[end - 1] == ':' && text[end - 2] != ':')) {
          --end;
        } else {
          break;
        }
      }
    }
    at = next;
  }
  return spans;
}

}  // namespace profiler
