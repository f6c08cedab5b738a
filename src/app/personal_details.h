#pragma once
// "Hide personal details": the identifiers of this machine and its user, collected once, and the
// masking that puts one placeholder in their place wherever a value shows them.

#include <string>
#include <string_view>
#include <vector>

namespace profiler {

struct Platform;
struct FormLayout;
class Toolkit;

/// What stands where an identifier stood.
inline constexpr std::string_view kHiddenPlaceholder = "(hidden)";

enum class DetailKind { AccountName, ComputerName, LanAddress, WanAddress, BiosSerialNumber };

/// The line that follows the report's first banner when details are hidden: every kind the
/// option hides (whether or not this machine had a value of it), CR LF added by the sink.
std::string hiddenDetailsLine();

class PersonalDetails {
 public:
  /// Keeps one identifier, blanks around it trimmed. Ignored: an empty value, and a BIOS serial
  /// number that names no machine ("0", "To be filled by O.E.M.", "Default string", ...).
  void add(DetailKind kind, std::string_view value);
  /// The text with every identifier replaced: ASCII case ignored, bytes that are not UTF-8 kept
  /// as they are. Names match wherever they occur, also inside longer words, so a short name
  /// leaves no trace either; an address matches only whole ("10.0.0.1" is not hidden inside
  /// "10.0.0.12"). Occurrences that overlap or touch become one placeholder.
  std::string mask(std::string_view text) const;
  bool empty() const { return identifiers_.empty(); }

 private:
  struct Identifier {
    std::string lower;  ///< ASCII letters lowered
    bool address = false;
  };
  std::vector<Identifier> identifiers_;
};

/// The identifiers as the platform gives them: the account name, the computer's name and its
/// host name, every address of the machine's interfaces but loopback ones, the BIOS serial
/// number. The WAN address and the LAN address the report writes are added when they are known.
PersonalDetails collectPersonalDetails(Platform& platform);

/// Masks what the panels show: every label, list, list view row and cell on the layout's tabs
/// but `keptTab` (the tab where the user types, whose texts stay as typed). Drop-down lists keep
/// their device names.
void maskPanels(Toolkit& toolkit, const FormLayout& layout, int keptTab,
                const PersonalDetails& details);

}  // namespace profiler
