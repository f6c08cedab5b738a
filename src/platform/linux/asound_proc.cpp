/*
 * Turns the kernel's text under proc/asound into sound cards, devices and the processes that hold
 * them. parseAsoundCards yields the cards that asoundCardDevices and asoundHolders take; both find
 * a card's folder by its index and walk its PCM folders. asoundHolders goes one level deeper,
 * passing each substream's status to parsePcmSubstreamStatus and looking up the owner's name.
 * Parsing works on views into the caller's text and copies what it keeps into strings. Files that
 * cannot be read and lines that do not parse are skipped, not reported.
 */
#include "platform/linux/asound_proc.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "common/text_trim.h"

namespace profiler {
namespace {

// The views point into `content`, which must outlive them. A final line break adds no empty line:
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines(std::string_view content) {
  std::vector<std::string_view> found;
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    found.push_back(content.substr(0, end));
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return found;
}

std::string_view withoutLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Takes a number off the front of `text`, which moves on only when that succeeds. from_chars skips
// no blanks, so callers strip them first; a number too large for the type gives nothing.
template <class Number>
std::optional<Number> leadingNumber(std::string_view& text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end == text.data()) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// "<index> [<id>]: <driver> - <short name>", as the kernel prints it ("%2i [%-15s]: %s - %s").
std::optional<AsoundCard> parseCardLine(std::string_view line) {
  std::string_view rest = withoutLeadingBlanks(line);
  auto index = leadingNumber<int>(rest);
  if (!index || *index < 0) return std::nullopt;
  rest = withoutLeadingBlanks(rest);
  if (rest.empty() || rest.front() != '[') return std::nullopt;
  std::size_t close = rest.find("]:");
  if (close == std::string_view::npos) return std::nullopt;
  AsoundCard card;
  card.index = *index;
  // `close` counts from the opening bracket. With an id padded to 15 characters it is 16, and the
  // 15 between the brackets are taken.
  card.id = trimBlanks(rest.substr(1, close - 1));
  rest = withoutLeadingBlanks(rest.substr(close + 2));
  // The blanks around the dash matter: "HDA-Intel - HDA Intel PCH" splits after "HDA-Intel", not
  // inside it. Only the first such dash splits, so a short name may contain another.
  std::size_t dash = rest.find(" - ");
  if (card.id.empty() || dash == std::string_view::npos) return std::nullopt;
  card.driver = trimBlanks(rest.substr(0, dash));
  card.shortName = trimBlanks(rest.substr(dash + 3));
  return card;
}

// A folder that cannot be opened sets `error`, the loop does not run and the list is empty. A name
// equal to the bare prefix is left out.
std::vector<std::string> entriesNamed(const std::filesystem::path& folder,
                                      std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(std::move(name));
    }
  }
  // In the kernel's numbering, whatever order the folder lists them in ("sub10" after "sub9").
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

// "pcm0p", "pcm3c": a PCM device's folder and its direction; the folder name's last letter.
std::optional<SoundFlow> pcmFlow(std::string_view name) {
  if (name.size() < 5 || name.substr(0, 3) != "pcm") return std::nullopt;
  // The first non-digit after "pcm" must be the last character. In "pcm0p" it is at 4 of 5
  // characters and passes; in "pcm0x1p" it is at 4 of 7 and fails. Digits alone give npos, which
  // fails too.
  if (name.find_first_not_of("0123456789", 3) != name.size() - 1) return std::nullopt;
  if (name.back() == 'p') return SoundFlow::Playback;
  if (name.back() == 'c') return SoundFlow::Recording;
  return std::nullopt;
}

std::string decimal(long long value) {
  // A 64-bit value needs at most 20 characters with its sign, so to_chars cannot run out of room
  // here.
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end);
}

std::string cardFolder(const AsoundCard& card) { return "proc/asound/card" + decimal(card.index); }

std::string programName(const FileRoot& root, std::uint32_t pid) {
  if (pid == 0) return {};
  Expected<std::string> comm = root.read("proc/" + decimal(pid) + "/comm", 4096);
  // The process may have ended since its pid was read; its name is then empty and the holder is
  // still listed.
  if (!comm) return {};
  std::string name = std::move(*comm);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace

std::vector<AsoundCard> parseAsoundCards(std::string_view content) {
  std::vector<AsoundCard> cards;
  std::vector<std::string_view> all = lines(content);
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::optional<AsoundCard> card = parseCardLine(all[i]);
    if (!card) continue;
    // The long name is the next line, unless that is the next card's.
    if (i + 1 < all.size() && !parseCardLine(all[i + 1])) {
      // Advancing `i` consumes the long name, so the loop does not try it as a card line.
      card->longName = trimBlanks(all[++i]);
    }
    if (card->longName.empty()) card->longName = card->shortName;
    cards.push_back(std::move(*card));
  }
  return cards;
}

std::optional<PcmSubstreamUse> parsePcmSubstreamStatus(std::string_view content) {
  // Stays empty until a line shows the substream to be open. "closed" has no colon and matches
  // nothing, so it yields no use.
  std::optional<PcmSubstreamUse> use;
  for (std::string_view line : lines(content)) {
    std::size_t colon = line.find(':');
    // "error -N": the substream is open, but its status could not be had.
    if (line.substr(0, 6) == "error ") use.emplace();
    if (colon == std::string_view::npos) continue;
    std::string key = trimBlanks(line.substr(0, colon));
    std::string_view value = withoutLeadingBlanks(line.substr(colon + 1));
    if (key == "state") {
      if (!use) use.emplace();
      use->state = trimBlanks(value);
    } else if (key == "owner_pid") {
      if (!use) use.emplace();
      auto pid = leadingNumber<std::uint32_t>(value);
      // An owner_pid that is not a number counts as 0, the same as one not told.
      use->ownerPid = pid.value_or(0);
    }
  }
  return use;
}

std::vector<SoundDevice> asoundCardDevices(const FileRoot& root,
                                           const std::vector<AsoundCard>& cards) {
  std::vector<SoundDevice> devices;
  for (const AsoundCard& card : cards) {
    // Collects each direction once: pcm0p, pcm1p and pcm0c give two devices, not three.
    std::set<SoundFlow> flows;
    for (const std::string& pcm : entriesNamed(root.path(cardFolder(card)), "pcm")) {
      if (auto flow = pcmFlow(pcm)) flows.insert(*flow);
    }
    if (flows.empty()) flows.insert(SoundFlow::Playback);
    for (SoundFlow flow : flows) {
      SoundDevice device;
      device.layer = SoundLayer::Card;
      // The "hw:N" form is one that alsaPlaybackDevice accepts.
      device.id = "hw:" + decimal(card.index);
      device.name = card.longName;
      device.otherNames = {card.shortName, card.id};
      device.flow = flow;
      devices.push_back(std::move(device));
    }
  }
  return devices;
}

std::vector<SoundDeviceHolder> asoundHolders(const FileRoot& root,
                                             const std::vector<AsoundCard>& cards) {
  std::vector<SoundDeviceHolder> holders;
  for (const AsoundCard& card : cards) {
    // Kept per card, so a process that holds two cards is listed under both.
    std::set<std::uint32_t> seen;
    std::string folder = cardFolder(card);
    for (const std::string& pcm : entriesNamed(root.path(folder), "pcm")) {
      if (!pcmFlow(pcm)) continue;
      for (const std::string& sub : entriesNamed(root.path(folder + "/" + pcm), "sub")) {
        Expected<std::string> status = root.read(folder + "/" + pcm + "/" + sub + "/status");
        if (!status) continue;
        std::optional<PcmSubstreamUse> use = parsePcmSubstreamStatus(*status);
        // Pid 0 is a key like the others: several substreams of a card whose owners are unknown
        // become one entry with an empty program name.
        if (!use || !seen.insert(use->ownerPid).second) continue;
        holders.push_back({card.longName, use->ownerPid, programName(root, use->ownerPid)});
      }
    }
  }
  return holders;
}

}  // namespace profiler
