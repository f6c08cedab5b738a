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
  /// Text boxes: shown, selectable, not editable; a multi-line one wraps its lines at its width
  /// and scrolls down.
  bool readOnly = false;
  bool autoSize = false;  ///< labels: the label takes the size of its text
  bool transparent = false;
  std::vector<std::string> items;  ///< drop-down lists: the design-time items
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
  std::vector<ControlLayout> controls;
};

constexpr double kTwipsPerInch = 1440.0;

/// Twips to device pixels at the given logical DPI.
inline int twipsToPixels(double twips, double dpi) {
  double pixels = twips * dpi / kTwipsPerInch;
  return static_cast<int>(pixels + (pixels >= 0 ? 0.5 : -0.5));
}

inline double pixelsToTwips(int pixels, double dpi) { return pixels * kTwipsPerInch / dpi; }

}  // namespace profiler
