#include "report/identifier_mask.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/text_trim.h"
#include "common/unicode_case.h"
#include "common/visible_text.h"

namespace profiler {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// A byte that belongs to a word: an ASCII letter or digit, or any byte of a character beyond
// ASCII (most of them are letters, and a name is never cut inside one).
bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte >= 0x80;
}

// An address stands whole only where no neighbour would continue it: a digit, or a separator with
// a digit beyond it, means the text is another, longer address or number ("10.0.0.12").
bool continuesAddress(std::string_view text, std::size_t at, int step, bool v6) {
  auto inside = [&](std::size_t i) { return i < text.size(); };  // size_t wraps below 0
  if (!inside(at)) return false;
  const char c = text[at];
  if (v6 ? isHexDigit(c) : isDigit(c)) return true;
  const bool separator = c == '.' || (v6 && c == ':');
  if (!separator) return false;
  const std::size_t beyond = at + static_cast<std::size_t>(step);
  if (!inside(beyond)) return false;
  const char next = text[beyond];
  return v6 ? isHexDigit(next) || next == ':' : isDigit(next);
}

bool standsWhole(std::string_view text, std::size_t begin, std::size_t end, std::string_view needle,
                 bool address) {
  if (isWordByte(needle.front()) && begin > 0 && isWordByte(text[begin - 1])) return false;
  if (isWordByte(needle.back()) && end < text.size() && isWordByte(text[end])) return false;
  if (!address) return true;
  const bool v6 = needle.find(':') != std::string_view::npos;
  return !continuesAddress(text, begin - 1, -1, v6) && !continuesAddress(text, end, 1, v6);
}

}  // namespace

void IdentifierMask::add(std::string_view identifier, IdentifierShape shape) {
  const std::string trimmed = trimBlanks(identifier);
  if (characterCount(trimmed) < kShortestHiddenWord) return;
  const bool address = shape == IdentifierShape::Address;
  if (address) {
    // The same address in another spelling ("2001:db8:0:0::1" for "2001:db8::1") is found by
    // its value.
    // An IPv4 address also stands in IPv6 text as its mapped form ("::ffff:c000:205").
    for (const std::string& spelling : {trimmed, "::ffff:" + trimmed}) {
      std::optional<Ipv6Value> value = parseIpv6(spelling);
      if (value && std::find(ipv6Values_.begin(), ipv6Values_.end(), *value) == ipv6Values_.end()) {
        ipv6Values_.push_back(*value);
      }
    }
  }
  addNeedle(trimmed, address);
  // The report shows a control character as an escape ("\x09"): the identifier is found so too.
  addNeedle(visibleText(trimmed), address);
  if (trimmed.size() > kProgramNameBytes) {
    std::string programName = visibleText(trimmed.substr(0, kProgramNameBytes));
    if (characterCount(programName) >= kShortestHiddenWord) addNeedle(programName, address);
  }
}

void IdentifierMask::addNeedle(std::string_view text, bool address) {
  Needle needle{foldedCase(text), address};
  for (const Needle& known : needles_) {
    if (known.folded == needle.folded && known.address == needle.address) return;
  }
  needles_.push_back(std::move(needle));
}

std::string IdentifierMask::maskFreeText(std::string_view text) const {
  if (empty() || text.empty()) return std::string(text);
  const FoldedText folded = foldCase(text);
  const std::string_view haystack = folded.text;
  // [begin, end) in the original text
  std::vector<std::pair<std::size_t, std::size_t>> spans = ipv6Spans(text, ipv6Values_);
  for (const Needle& needle : needles_) {
    for (std::size_t at = haystack.find(needle.folded); at != std::string_view::npos;
         at = haystack.find(needle.folded, at + 1)) {
      const std::size_t end = at + needle.folded.size();
      if (!standsWhole(haystack, at, end, needle.folded, needle.address)) continue;
      // A folded character may differ in length from its original: the span covers whole
      // original characters.
      std::size_t last = end;
      while (last < haystack.size() && folded.origin[last] == folded.origin[end - 1]) ++last;
      spans.emplace_back(folded.origin[at], folded.origin[last]);
    }
  }
  if (spans.empty()) return std::string(text);
  std::sort(spans.begin(), spans.end());
  std::string masked;
  masked.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t i = 0; i < spans.size();) {
    const std::size_t begin = spans[i].first;
    std::size_t end = spans[i].second;
    // Overlapping and touching occurrences ("alice" in "vm-alice", "rootroot") are one.
    for (++i; i < spans.size() && spans[i].first <= end; ++i) end = std::max(end, spans[i].second);
    masked.append(text.substr(copied, begin - copied)).append(kHiddenPlaceholder);
    copied = end;
  }
  masked.append(text.substr(copied));
  return masked;
}

}  // namespace profiler
