#pragma once
// What a test reads back from a window, and does to it, as its user would: through the face's own
// widgets, not through the toolkit interface the test checks. One probe per face; the in-memory
// toolkit's probe reads the toolkit itself.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/toolkit.h"

namespace profiler::test {

/// What a face can be probed for beyond what every face shows.
enum Reach : unsigned {
  kReachScreen = 1u << 0,     ///< pages shown and hidden, sizes, what is drawn, scroll bars
  kReachKeyboard = 1u << 1,   ///< the focus and the keys a user types
  kReachClipboard = 1u << 2,  ///< what the window puts on the clipboard
  kReachAssistive = 1u << 3,  ///< what assistive technology (a screen reader) reads
};

enum class Key { Tab, ShiftTab, CtrlTab, CtrlShiftTab, Space, CtrlA, CtrlC };

struct Size {
  double width = 0;
  double height = 0;
};

struct ScrollBars {
  bool vertical = false;
  bool horizontal = false;
};

class FaceProbe {
 public:
  virtual ~FaceProbe() = default;

  /// The toolkit, built from form1Layout(), its window on the screen.
  virtual Toolkit& toolkit() = 0;
  /// The message boxes the window raised so far, each closed as its user would.
  virtual std::vector<MessageBoxRequest> messages() = 0;
  /// How the questions the window asks from now on are answered: Yes or No.
  virtual void answerQuestions(bool yes) = 0;
  /// Handles what is queued, as the window's event loop does, until the condition holds; false
  /// when it still does not after a few seconds.
  virtual bool settle(const std::function<bool()>& condition) = 0;

  virtual std::string windowTitle() = 0;
  virtual std::vector<std::string> tabCaptions() = 0;
  virtual int shownTab() = 0;
  /// A label's or text box's text, a button's or check box's caption.
  virtual std::string shownText(std::string_view control) = 0;
  /// A list box's lines, a list view's rows (cells joined by TAB), a drop-down's items.
  virtual std::vector<std::string> shownRows(std::string_view control) = 0;
  /// A drop-down's selected item; -1 when none is.
  virtual int shownChoice(std::string_view control) = 0;
  virtual bool enabled(std::string_view control) = 0;
  virtual bool checked(std::string_view control) = 0;
  virtual double shownColumnTwips(std::string_view listView, int column) = 0;
  /// How wide the text is drawn in the control's font.
  virtual double textTwips(std::string_view control, const std::string& text) = 0;

  /// Replaces a text box's text as typed; LF is the Enter key.
  virtual void type(std::string_view textBox, const std::string& text) = 0;
  virtual void press(std::string_view button) = 0;
  virtual void chooseTab(int index) = 0;

  // kReachScreen
  virtual bool shown(std::string_view) { throw unreached(); }
  virtual double widthTwips(std::string_view) { throw unreached(); }
  /// For each line of a list box, the rightmost column drawn in; -1 for a blank line.
  virtual std::vector<int> inkEnds(std::string_view) { throw unreached(); }
  virtual ScrollBars scrollBars(std::string_view) { throw unreached(); }
  /// The window's size with its frame, in twips (no window manager runs for these tests).
  virtual Size outerTwips() { throw unreached(); }
  /// Whether the whole control lies inside the tab control's page, none of it cut off.
  virtual bool wholeInsideItsPage(std::string_view) { throw unreached(); }

  // kReachKeyboard
  virtual void focus(std::string_view) { throw unreached(); }
  /// The name of the control with the focus; empty when none of the layout's has it.
  virtual std::string focused() { throw unreached(); }
  virtual void press(Key) { throw unreached(); }
  /// Alt and a letter, as a user presses a control's access key.
  virtual void pressWithAlt(char) { throw unreached(); }

  // kReachAssistive
  /// The name a screen reader says for the control.
  virtual std::string accessibleName(std::string_view) { throw unreached(); }

  // kReachClipboard
  virtual std::string clipboard() { throw unreached(); }
  virtual void clearClipboard() { throw unreached(); }
  /// Selects only the given line of a list box or list view.
  virtual void selectOnly(std::string_view, int) { throw unreached(); }
  /// Chooses "Copy All" (all) or "Copy" from the control's context menu.
  virtual void copyFromMenu(std::string_view, bool) { throw unreached(); }
  /// What separates the lines the window copies.
  virtual std::string lineBreak() { throw unreached(); }

 private:
  static std::logic_error unreached() { return std::logic_error("this face is not probed so"); }
};

using ProbeMaker = std::function<std::unique_ptr<FaceProbe>()>;

/// A native caption as it shows: the '&' that marks an access key is not drawn, "&&" draws '&'.
inline std::string withoutAccessKeyMark(const std::string& caption) {
  std::string shown;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    shown += caption[i];
  }
  return shown;
}

}  // namespace profiler::test
