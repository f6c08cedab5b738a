/*
 * Writes the stored settings of both releases to the report, fills the two lists and returns what
 * was found. Release II's options are read first because one of them names the sound card section
 * read next; release 1.x follows if its marker allows. Each setting passes through settingLine,
 * and sectionOrNothing turns an unreadable section into an empty one so that the report goes on.
 */
#include "companion/companion_settings.h"

#include <string>
#include <vector>

#include "common/text_trim.h"
#include "common/visible_text.h"
#include "platform/settings_store/settings_store.h"
#include "report/report_banner.h"
#include "report/report_labels.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

constexpr std::string_view kReleaseII = "Quellar II";
constexpr std::string_view kRelease1 = "Quellar";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kSoundCardName = "SoundCardName";
constexpr std::string_view kSampleRate = "SampleRate";
constexpr std::uint32_t kHighestSampleRate = 1000000;
constexpr std::string_view kMarker = "Treg";
constexpr std::string_view kMarkerAbsent = "none";

// Anyone who can write the stored settings chooses these texts: they show, never break lines.
std::string settingLine(const StoredSetting& setting) {
  // Name and value are escaped before they are joined, so the tab between them is the only real
  // one in the line.
  return visibleText(setting.name) + "\t" + visibleText(setting.value);
}

std::vector<StoredSetting> sectionOrNothing(SettingsStore& store, std::string_view application,
                                            std::string_view section, const DebugLog& log) {
  Expected<std::vector<StoredSetting>> settings = store.readSection(application, section);
  if (settings) return std::move(*settings);
  // The log is optional, and calling an empty std::function would throw.
  if (log)
    log("settings of " + std::string(application) + " cannot be read: " + settings.error().message);
  return {};
}

}  // namespace

std::optional<std::uint32_t> parseSampleRate(std::string_view stored) {
  const std::string digits = trimBlanks(stored);
  // Seven digits are enough for the limit of 1000000 and keep the sum below from overflowing.
  // Leading zeros count too, so "00044100" is refused.
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  std::uint32_t hertz = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // "441" builds up as 4, 44, 441; "44.1" has already been refused at its point.
    hertz = hertz * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (hertz == 0 || hertz > kHighestSampleRate) return std::nullopt;
  return hertz;
}

CompanionSettingsFound writeCompanionSettings(SettingsStore& store, ListBox& ListSP2,
                                              ListBox& ListSP1,
                                              const ReportLineSink& printReportLine,
                                              const DebugLog& log) {
  CompanionSettingsFound found;
  // Section 2: release II options; the sound card's name is among them.
  printReportLine(fixedLine(framedBanner(banner::kQuellarIISettings)));
  std::string soundCardName;
  for (const StoredSetting& setting : sectionOrNothing(store, kReleaseII, kSettings, log)) {
    std::string line = settingLine(setting);
    printReportLine(freeTextLine(line));
    ListSP2.addItem(line);
    // Keeps the raw value, not the escaped line, because it serves as a section name below.
    if (setting.name == kSoundCardName) soundCardName = setting.value;  // the last one counts
    found.releaseIIStored = true;
  }
  found.soundCardName = soundCardName;

  // Section 3: that sound card's settings, to the report only.
  if (!soundCardName.empty()) {
    std::vector<StoredSetting> cardSettings =
        sectionOrNothing(store, kReleaseII, soundCardName, log);
    // Written even when the section turns out empty or unreadable; without a sound card name there
    // is no banner.
    printReportLine(fixedLine(framedBanner(banner::kQuellarIISoundCard)));
    for (const StoredSetting& setting : cardSettings) {
      printReportLine(freeTextLine(settingLine(setting)));
      // A later duplicate replaces the earlier one even when it does not parse: "48000" followed
      // by "abc" leaves the rate unset.
      if (setting.name == kSampleRate) found.soundCardSampleRate = parseSampleRate(setting.value);
    }
  }

  // Section 4: release 1.x, present when its marker holds anything but "none".
  printReportLine(fixedLine(framedBanner(banner::kQuellar1Settings)));
  // kMarkerAbsent is both passed to the read and compared below, so the two uses must stay the
  // same.
  Expected<std::string> marker = store.readSetting(kRelease1, kSettings, kMarker, kMarkerAbsent);
  if (!marker && log) {
    log("settings of " + std::string(kRelease1) + " cannot be read: " + marker.error().message);
  }
  // A marker that cannot be read ends up as not present, while an empty one counts as present.
  if (marker && *marker != kMarkerAbsent) {
    // Rests on the marker alone and holds even if no setting follows, unlike releaseIIStored,
    // which needs at least one.
    found.release1Stored = true;
    for (const StoredSetting& setting : sectionOrNothing(store, kRelease1, kSettings, log)) {
      std::string line = settingLine(setting);
      printReportLine(freeTextLine(line));
      ListSP1.addItem(line);
    }
  } else {
    printReportLine(fixedLine(std::string(label::kNotPresent)));
  }
  return found;
}

}  // namespace profiler
