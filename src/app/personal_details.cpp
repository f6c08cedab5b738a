/*
 * Gathers the names, addresses and serial numbers that identify this machine and its user, and
 * puts one placeholder in their place. collectPersonalDetails feeds the platform's values to add,
 * which trims, filters, lowers and deduplicates them. mask searches a lowered copy of a text for
 * each stored identifier and rebuilds the original around the merged matches; maskPanels applies
 * it to the controls of a form layout. Identifiers must be added before a text is masked, since
 * mask knows only those stored by then.
 */
#include "app/personal_details.h"

#include <algorithm>
#include <utility>

#include "common/ascii_case.h"
#include "common/text_trim.h"
#include "platform/platform.h"
#include "platform/sockets/sockets.h"
#include "platform/system_facts/system_facts.h"
#include "platform/wmi_query/wmi_query.h"
#include "toolkit/layout.h"
#include "toolkit/toolkit.h"

namespace profiler {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Lower case is enough: mask hands over only lowered text.
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); }

// Texts that firmware writes where the maker left the serial number out: they name no machine,
// and hiding them would hide every "0" of the report.
bool namesNoMachine(std::string_view serial) {
  // "0" and "00-00" end here; "00-01" holds another character and goes on to the list.
  if (serial.find_first_not_of("0 .-") == std::string_view::npos) return true;
  // Entries must be in lower case, as the lowered serial number is compared with them whole:
  // "None" is dropped, "none-42" is kept.
  static constexpr std::string_view kFillers[] = {"to be filled by o.e.m.",
                                                  "default string",
                                                  "system serial number",
                                                  "not specified",
                                                  "not applicable",
                                                  "none",
                                                  "n/a",
                                                  "invalid",
                                                  "chassis serial number",
                                                  "serial number",
                                                  "0123456789",
                                                  "123456789",
                                                  "ffffffff",
                                                  "oem",
                                                  "unknown",
                                                  "not present."};
  const std::string lower = lowerAscii(serial);
  return std::find(std::begin(kFillers), std::end(kFillers), lower) != std::end(kFillers);
}

// An address is hidden only where it stands whole: a neighbour that would continue it (a digit,
// or a separator with a digit beyond it) means the text is another, longer address or number.
bool continuesAddress(std::string_view text, std::size_t at, int step, bool v6) {
  auto inside = [&](std::size_t i) { return i < text.size(); };  // size_t wraps below 0
  if (!inside(at)) return false;
  const char c = text[at];
  if (v6 ? isHexDigit(c) : isDigit(c)) return true;
  const bool separator = c == '.' || (v6 && c == ':');
  if (!separator) return false;
  // A step of -1 becomes the largest size_t, and adding it wraps round to at - 1; from 0 it lands
  // beyond the text, which inside() refuses.
  const std::size_t beyond = at + static_cast<std::size_t>(step);
  if (!inside(beyond)) return false;
  const char next = text[beyond];
  return v6 ? isHexDigit(next) || next == ':' : isDigit(next);
}

}  // namespace

// writeHeader in report_json.cpp recognises this line by "Hidden:" and the TAB, splits the kinds
// at commas and takes what follows a semicolon as a note, so the wording must keep to that form.
std::string hiddenDetailsLine() {
  return "Hidden:\taccount name, computer name, LAN address, WAN address, BIOS serial number";
}

void PersonalDetails::add(DetailKind kind, std::string_view value) {
  std::string trimmed = trimBlanks(value);
  // mask relies on this: an empty needle would be found at every position.
  if (trimmed.empty()) return;
  if (kind == DetailKind::BiosSerialNumber && namesNoMachine(trimmed)) return;
  Identifier identifier{lowerAscii(trimmed),
                        kind == DetailKind::LanAddress || kind == DetailKind::WanAddress};
  for (const Identifier& known : identifiers_) {
    // The same text may be stored both as a name and as an address, because the two match by
    // different rules.
    if (known.lower == identifier.lower && known.address == identifier.address) return;
  }
  identifiers_.push_back(std::move(identifier));
}

std::string PersonalDetails::mask(std::string_view text) const {
  if (identifiers_.empty() || text.empty()) return std::string(text);
  // Matches are found in the lowered copy but cut from the original, so both must have the same
  // length, byte for byte.
  const std::string lower = lowerAscii(text);
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end)
  for (const Identifier& identifier : identifiers_) {
    const std::string& needle = identifier.lower;
    const bool v6 = needle.find(':') != std::string::npos;
    // Searching on from at + 1 rather than from the match's end also finds occurrences that
    // overlap: "aa" in "aaa" gives [0, 2) and [1, 3).
    for (std::size_t at = lower.find(needle); at != std::string::npos;
         at = lower.find(needle, at + 1)) {
      const std::size_t end = at + needle.size();
      if (identifier.address &&
          (continuesAddress(lower, at - 1, -1, v6) || continuesAddress(lower, end, 1, v6))) {
        continue;
      }
      spans.emplace_back(at, end);
    }
  }
  if (spans.empty()) return std::string(text);
  // The merge below needs the spans by rising start, while the search yields them identifier by
  // identifier.
  std::sort(spans.begin(), spans.end());
  std::string masked;
  masked.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t i = 0; i < spans.size();) {
    const std::size_t begin = spans[i].first;
    std::size_t end = spans[i].second;
    // Overlapping and touching occurrences ("vm" in "vm-alice", "rootroot") are one.
    for (++i; i < spans.size() && spans[i].first <= end; ++i) end = std::max(end, spans[i].second);
    masked.append(text.substr(copied, begin - copied)).append(kHiddenPlaceholder);
    copied = end;
  }
  masked.append(text.substr(copied));
  return masked;
}

PersonalDetails collectPersonalDetails(Platform& platform) {
  PersonalDetails details;
  SystemFacts& system = platform.system;
  if (auto account = system.accountName()) details.add(DetailKind::AccountName, *account);
  if (auto name = system.computerName()) details.add(DetailKind::ComputerName, *name);
  if (auto host = platform.sockets.hostName()) {
    details.add(DetailKind::ComputerName, *host);
    // A full host name's first label is the computer's name on its own.
    details.add(DetailKind::ComputerName, std::string_view(*host).substr(0, host->find('.')));
  }
  for (const std::string& address : system.networkAddresses()) {
    details.add(DetailKind::LanAddress, address);
  }
  if (auto instances = platform.wmi.instancesOf("Win32_BIOS")) {
    for (const WmiInstance& bios : *instances) {
      auto serial = bios.find("SerialNumber");
      if (serial == bios.end()) continue;
      // A serial number that is not held as a string is passed over.
      if (const auto* text = std::get_if<std::string>(&serial->second)) {
        details.add(DetailKind::BiosSerialNumber, *text);
      }
    }
  }
  return details;
}

void maskPanels(Toolkit& toolkit, const FormLayout& layout, int keptTab,
                const PersonalDetails& details) {
  if (details.empty()) return;
  for (const ControlLayout& control : layout.controls) {
    if (control.tab == keptTab) continue;
    switch (control.kind) {
      case ControlKind::Label: {
        Label& label = toolkit.label(control.name);
        std::string caption = label.caption();
        if (std::string masked = details.mask(caption); masked != caption) label.setCaption(masked);
        break;
      }
      case ControlKind::ListBox: {
        ListBox& list = toolkit.listBox(control.name);
        // All items are read and masked before the list is cleared, as clearing and refilling is
        // how the new texts get in. A list where nothing matched is left alone.
        std::vector<std::string> items;
        bool changed = false;
        for (int i = 0; i < list.count(); ++i) {
          std::string item = list.item(i);
          items.push_back(details.mask(item));
          changed = changed || items.back() != item;
        }
        if (!changed) break;
        list.clear();
        for (const std::string& item : items) list.addItem(item);
        break;
      }
      case ControlKind::ListView: {
        ListView& view = toolkit.listView(control.name);
        for (int row = 0; row < view.rowCount(); ++row) {
          std::string text = view.rowText(row);
          if (std::string masked = details.mask(text); masked != text) view.setRowText(row, masked);
          // Column 0 is the row's own text, handled above, so the cells start at 1.
          for (int cell = 1; cell < view.columnCount(); ++cell) {
            text = view.subItem(row, cell);
            if (std::string masked = details.mask(text); masked != text) {
              view.setSubItem(row, cell, masked);
            }
          }
        }
        break;
      }
      // These kinds are left as they are on every tab. Naming them instead of using a default lets
      // a compiler warn when a new kind is added.
      case ControlKind::TextBox:
      case ControlKind::Button:
      case ControlKind::CheckBox:
      case ControlKind::ComboBox:
        break;
    }
  }
}

}  // namespace profiler
