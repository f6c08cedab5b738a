#pragma once
// IPv6 addresses by value: one address has many spellings (RFC 4291 section 2.2: leading zeros,
// "::" for a run of zero groups, a dotted IPv4 tail, any case), and hiding one must hide them all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace profiler {

using Ipv6Value = std::array<std::uint8_t, 16>;

/// The address the text spells, or nothing when it is not one whole IPv6 address (a zone "%eth0"
/// or a prefix length "/64" is not part of it).
std::optional<Ipv6Value> parseIpv6(std::string_view text);

/// The [begin, end) byte spans of the text that spell one of the addresses: each run of hex
/// digits, colons and dots holding two colons or more is read as an address, also without the
/// colon or dot a sentence or a port puts after it.
std::vector<std::pair<std::size_t, std::size_t>> ipv6Spans(std::string_view text,
                                                           const std::vector<Ipv6Value>& values);

}  // namespace profiler
