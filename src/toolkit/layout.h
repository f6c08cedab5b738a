#pragma once
// The window described as data: every toolkit realizes the same table.

#include <optional>
#include <string>
#include <vector>

namespace profiler {

enum class ControlKind { Label, TextBox, Button, ListBox, ComboBox, ListView, CheckBox };

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

struct FontChoice {
  std::string family = "MS Sans Serif";
  double points = 8.25;
  bool bold = false;
};

struct ControlLayout {
  ControlKind kind = ControlKind::Label;
  std::string name;
  int tab = 0;
  // Twips, inside the tab control.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string text;
  FontChoice font;
  std::optional<Rgb> foreground;
  std::optional<Rgb> background;
  bool multiLine = false;
  bool scrollBars = false;  ///< text boxes: horizontal and vertical
  /// List boxes: an item wider than the list goes on over more lines, never behind its edge.
  bool wrapItems = false;
  /// Text boxes: shown, selectable, not editable; a multi-line one wraps its lines at its width
  /// and scrolls down.
  bool readOnly = false;
  bool autoSize = false;  ///< labels: the label takes the size of its text
  /// Labels sized to their text: the widest they may grow (twips), their text stepping down in
  /// size to stay within it; 0: up to the page's right edge.
  int maxWidth = 0;
  bool transparent = false;
  std::vector<std::string> items;  ///< drop-down lists: the design-time items
  /// What assistive technology calls the control (a screen reader says it on focus); inputs,
  /// drop-downs, lists and list views take it from the label that tells what they hold.
  std::string accessibleName;
  /// The letter of the caption that Alt presses a button or check box with, or that moves the
  /// focus to the control a label names (`buddy`); 0 for none.
  char accessKey = 0;
  /// Labels: the control that Alt and the label's access key move the focus to.
  std::string buddy;
  /// Labels: the text can be selected and copied with the keyboard, and Tab reaches it.
  bool selectable = false;
  /// Labels: a status that assistive technology announces when its text changes.
  bool status = false;
};

struct FormLayout {
  std::string caption;
  int outerWidth = 0;  ///< twips
  int outerHeight = 0;
  int tabLeft = 0;
  int tabTop = 0;
  int tabWidth = 0;
  int tabHeight = 0;
  std::vector<std::string> tabCaptions;
  int selectedTab = 0;
  /// The control that has the keyboard focus when the window opens, so that typing goes there.
  std::string firstFocus;
  std::vector<ControlLayout> controls;
};

constexpr double kTwipsPerInch = 1440.0;

/// Twips to device pixels at the given logical DPI.
inline int twipsToPixels(double twips, double dpi) {
  double pixels = twips * dpi / kTwipsPerInch;
  return static_cast<int>(pixels + (pixels >= 0 ? 0.5 : -0.5));
}

inline double pixelsToTwips(int pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }

/// The caption as the native controls take it: '&' before the first letter that is the access
/// key (either case), and every '&' of the text itself doubled so that it shows as it is.
std::string captionWithAccessKey(const std::string& text, char accessKey);

/// The size (twips) the tab control needs for its controls: the rightmost and lowest control's
/// edge, and a margin for the control's own border.
struct Extent {
  int width = 0;
  int height = 0;
};
Extent tabContentExtent(const FormLayout& layout);

/// Where the tab control stands in a client area of the given size (device pixels): the
/// layout's margin on each side, and never smaller than its content. The client area may have
/// to grow to hold it: `client` is the size it needs.
struct TabPlacement {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int clientWidth = 0;
  int clientHeight = 0;
};
TabPlacement placeTabControl(const FormLayout& layout, int clientWidth, int clientHeight,
                             double dpi);

}  // namespace profiler
