/*
 * Turns WMI's Win32_BIOS instances into BiosFacts, one per instance and in the order the query
 * returns them. Properties go through typed lookups that yield nothing when a property is missing
 * or holds another type, so one odd value leaves a field unknown instead of failing the call.
 * Status, state and release date are also checked before conversion. Only a failed query becomes
 * an error.
 */
#include "platform/firmware/firmware_win32.h"

#include <array>
#include <string_view>

#include "platform/win32/wmi_instances.h"

namespace profiler {
namespace {

using win32::WmiInstance;
using win32::WmiScalar;
using win32::WmiValue;

// The pointer leads into the instance, so it must not outlive it; nullptr means the property is
// absent.
const WmiValue* property(const WmiInstance& instance, std::string_view name) {
  auto found = instance.find(name);
  return found == instance.end() ? nullptr : &found->second;
}

// Nothing is converted: asking for std::int64_t when the property holds text gives nullopt.
template <class T>
std::optional<T> scalar(const WmiInstance& instance, std::string_view name) {
  const WmiValue* value = property(instance, name);
  if (value == nullptr) return std::nullopt;
  if (const auto* typed = std::get_if<T>(value)) return *typed;
  return std::nullopt;
}

// Elements of another type are dropped, so the list can be shorter than the WMI array; a missing
// property gives an empty list.
template <class T>
std::vector<T> elements(const WmiInstance& instance, std::string_view name) {
  std::vector<T> list;
  const WmiValue* value = property(instance, name);
  const auto* array = value != nullptr ? std::get_if<std::vector<WmiScalar>>(value) : nullptr;
  if (array == nullptr) return list;
  for (const WmiScalar& element : *array) {
    if (const auto* typed = std::get_if<T>(&element)) list.push_back(*typed);
  }
  return list;
}

// The status texts Win32_BIOS documents, in BiosStatus's order.
constexpr std::array<std::string_view, 12> kStatusTexts = {
    "OK",       "Error",   "Degraded", "Unknown",    "Pred Fail",  "Starting",
    "Stopping", "Service", "Stressed", "NonRecover", "No Contact", "Lost Comm"};

// The index found is cast straight to the enum, so "Degraded" at index 2 becomes
// BiosStatus::Degraded. The match is case-sensitive, and an unlisted text gives nullopt, not
// Unknown.
std::optional<BiosStatus> statusOf(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  for (size_t i = 0; i < kStatusTexts.size(); ++i) {
    if (*text == kStatusTexts[i]) return static_cast<BiosStatus>(i);
  }
  return std::nullopt;
}

// The range check comes before the cast because the enum names only 0 to 3.
std::optional<SoftwareElementState> stateOf(const std::optional<std::int64_t>& number) {
  if (!number || *number < 0 || *number > 3) return std::nullopt;
  return static_cast<SoftwareElementState>(*number);
}

// A CIM date-time ("yyyymmddHHMMSS.mmmmmmsUUU"): its date part.
std::optional<BiosDate> dateOf(const std::optional<std::string>& text) {
  // CIM writes unknown digits as asterisks; one among the first eight characters makes the whole
  // date nullopt. Month and day are not range-checked.
  if (!text || text->size() < 8) return std::nullopt;
  int digits[8] = {};
  for (int i = 0; i < 8; ++i) {
    char c = (*text)[static_cast<size_t>(i)];
    if (c < '0' || c > '9') return std::nullopt;
    digits[i] = c - '0';
  }
  return BiosDate{digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3],
                  digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]};
}

BiosFacts factsOf(const WmiInstance& bios) {
  BiosFacts facts;
  facts.primary = scalar<bool>(bios, "PrimaryBIOS");
  facts.status = statusOf(scalar<std::string>(bios, "Status"));
  facts.versionStrings = elements<std::string>(bios, "BIOSVersion");
  facts.caption = scalar<std::string>(bios, "Caption");
  facts.description = scalar<std::string>(bios, "Description");
  facts.name = scalar<std::string>(bios, "Name");
  facts.manufacturer = scalar<std::string>(bios, "Manufacturer");
  facts.releaseDate = dateOf(scalar<std::string>(bios, "ReleaseDate"));
  facts.serialNumber = scalar<std::string>(bios, "SerialNumber");
  facts.smbiosBiosVersion = scalar<std::string>(bios, "SMBIOSBIOSVersion");
  facts.smbiosMajorVersion = scalar<std::int64_t>(bios, "SMBIOSMajorVersion");
  facts.smbiosMinorVersion = scalar<std::int64_t>(bios, "SMBIOSMinorVersion");
  facts.smbiosPresent = scalar<bool>(bios, "SMBIOSPresent");
  facts.softwareElementId = scalar<std::string>(bios, "SoftwareElementID");
  facts.softwareElementState = stateOf(scalar<std::int64_t>(bios, "SoftwareElementState"));
  facts.version = scalar<std::string>(bios, "Version");
  facts.installableLanguages = scalar<std::int64_t>(bios, "InstallableLanguages");
  facts.currentLanguage = scalar<std::string>(bios, "CurrentLanguage");
  facts.languages = elements<std::string>(bios, "ListOfLanguages");
  facts.characteristics = elements<std::int64_t>(bios, "BiosCharacteristics");
  return facts;
}

}  // namespace

Expected<std::vector<BiosFacts>> Win32Firmware::bioses() {
  auto instances = win32::wmiInstancesOf("Win32_BIOS");
  if (!instances) return instances.error();
  std::vector<BiosFacts> found;
  for (const WmiInstance& instance : *instances) found.push_back(factsOf(instance));
  return found;
}

}  // namespace profiler
