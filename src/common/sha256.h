#pragma once
// SHA-256 (FIPS 180-4), written here so that the program needs no cryptography library for the
// one hash it makes: the report's machine key.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace profiler {

/// The 32-byte digest of `bytes`.
std::array<std::uint8_t, 32> sha256(std::string_view bytes);

/// The digest as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace profiler
