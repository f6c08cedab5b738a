#pragma once
// The SMBIOS facts Win32_BIOS reports, parsed from the raw firmware tables (DMTF DSP0134).
// Content in, facts out: no file access here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profiler {

struct SmbiosVersion {
  int major = 0;
  int minor = 0;
};

/// The version an entry point announces ("_SM3_", "_SM_" or the legacy "_DMI_").
std::optional<SmbiosVersion> parseSmbiosEntryPoint(std::string_view entryPoint);

struct SmbiosFacts {
  /// Win32_BIOS.BiosCharacteristics values from the type 0 structure, ascending; empty when
  /// there is no type 0 structure.
  std::vector<int> biosCharacteristics;
  bool hasBiosInformation = false;
  std::optional<std::string> systemSerialNumber;  ///< type 1, offset 07h
  /// Type 13: the installable languages, in string order, and the current one.
  std::optional<int> installableLanguages;
  std::vector<std::string> languages;
  std::optional<std::string> currentLanguage;
};

/// Walks the structures of a table up to type 127 or its end; a cut-off structure ends the walk.
SmbiosFacts parseSmbiosTable(std::string_view table);

/// Win32_BIOS.BiosCharacteristics values of a type 0 characteristics qword and its extension
/// bytes: qword bit n (0-31) gives n, extension byte 1 bit k gives 32+k, byte 2 bit k gives 40+k.
/// Bit 3 ("characteristics not supported") alone gives {3}.
std::vector<int> biosCharacteristicValues(std::uint64_t characteristics,
                                          std::optional<std::uint8_t> extension1,
                                          std::optional<std::uint8_t> extension2);

}  // namespace profiler
