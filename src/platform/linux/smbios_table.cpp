#include "platform/linux/smbios_table.h"

namespace profiler {
namespace {

std::uint8_t byteAt(std::string_view data, size_t offset) {
  return static_cast<std::uint8_t>(data[offset]);
}

std::uint64_t littleEndian(std::string_view data, size_t offset, size_t size) {
  std::uint64_t value = 0;
  for (size_t i = 0; i < size; ++i) value |= std::uint64_t{byteAt(data, offset + i)} << (8 * i);
  return value;
}

struct Structure {
  std::uint8_t type = 0;
  std::string_view formatted;  // header included
  std::vector<std::string_view> strings;

  // String number k counts from 1; 0 means none.
  std::optional<std::string> string(size_t offset) const {
    if (offset >= formatted.size()) return std::nullopt;
    std::uint8_t number = byteAt(formatted, offset);
    if (number == 0 || number > strings.size()) return std::nullopt;
    return std::string(strings[number - 1]);
  }
  std::optional<std::uint8_t> byte(size_t offset) const {
    if (offset >= formatted.size()) return std::nullopt;
    return byteAt(formatted, offset);
  }
};

// Reads the structure at `offset` and moves `offset` past its string set.
std::optional<Structure> nextStructure(std::string_view table, size_t& offset) {
  if (offset + 4 > table.size()) return std::nullopt;
  std::uint8_t length = byteAt(table, offset + 1);
  if (length < 4 || offset + length > table.size()) return std::nullopt;
  Structure s;
  s.type = byteAt(table, offset);
  s.formatted = table.substr(offset, length);
  size_t pos = offset + length;
  // The string set ends with two NULs; a structure without strings has just those two.
  if (pos + 1 < table.size() && table[pos] == '\0' && table[pos + 1] == '\0') {
    offset = pos + 2;
    return s;
  }
  while (pos < table.size()) {
    size_t end = table.find('\0', pos);
    if (end == std::string_view::npos) return std::nullopt;
    if (end == pos) {
      offset = pos + 1;
      return s;
    }
    s.strings.push_back(table.substr(pos, end - pos));
    pos = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SmbiosVersion> parseSmbiosEntryPoint(std::string_view ep) {
  if (ep.substr(0, 5) == "_SM3_" && ep.size() >= 9) {
    return SmbiosVersion{byteAt(ep, 7), byteAt(ep, 8)};
  }
  if (ep.substr(0, 4) == "_SM_" && ep.size() >= 8) {
    return SmbiosVersion{byteAt(ep, 6), byteAt(ep, 7)};
  }
  if (ep.substr(0, 5) == "_DMI_" && ep.size() >= 15) {
    std::uint8_t bcd = byteAt(ep, 14);
    return SmbiosVersion{bcd >> 4, bcd & 0x0F};
  }
  return std::nullopt;
}

std::vector<int> biosCharacteristicValues(std::uint64_t characteristics,
                                          std::optional<std::uint8_t> extension1,
                                          std::optional<std::uint8_t> extension2) {
  // Bit 3 says the characteristics are not supported: the other bits then mean nothing.
  if (characteristics & (1u << 3)) return {3};
  std::vector<int> values;
  // Bits 32-63 are reserved for the BIOS and system vendors and have no Win32 value.
  for (int bit = 0; bit < 32; ++bit) {
    if (characteristics & (std::uint64_t{1} << bit)) values.push_back(bit);
  }
  for (int bit = 0; bit < 8; ++bit) {
    if (extension1 && (*extension1 & (1u << bit))) values.push_back(32 + bit);
  }
  for (int bit = 0; bit < 8; ++bit) {
    if (extension2 && (*extension2 & (1u << bit))) values.push_back(40 + bit);
  }
  return values;
}

SmbiosFacts parseSmbiosTable(std::string_view table) {
  SmbiosFacts facts;
  size_t offset = 0;
  while (auto s = nextStructure(table, offset)) {
    if (s->type == 127) break;
    switch (s->type) {
      case 0:  // BIOS Information
        if (!facts.hasBiosInformation && s->formatted.size() >= 0x12) {
          facts.hasBiosInformation = true;
          // Extension bytes exist from SMBIOS 2.1 on, as many as the length leaves room for.
          facts.biosCharacteristics = biosCharacteristicValues(littleEndian(s->formatted, 0x0A, 8),
                                                               s->byte(0x12), s->byte(0x13));
        }
        break;
      case 1:  // System Information
        if (!facts.systemSerialNumber) facts.systemSerialNumber = s->string(0x07);
        break;
      case 13:  // BIOS Language Information
        if (!facts.installableLanguages) {
          auto count = s->byte(0x04);
          if (!count) break;
          facts.installableLanguages = *count;
          for (size_t k = 0; k < *count && k < s->strings.size(); ++k) {
            facts.languages.emplace_back(s->strings[k]);
          }
          facts.currentLanguage = s->string(0x15);
        }
        break;
      default:
        break;
    }
  }
  return facts;
}

}  // namespace profiler
