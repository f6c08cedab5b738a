// The toolkit contract on the in-memory toolkit: what it "shows" is what its controls hold.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form_layout.h"
#include "toolkit/face_probe.h"
#include "toolkit/memory_toolkit.h"
#include "toolkit/toolkit_contract.h"

namespace profiler::test {
namespace {

// Without fonts, the in-memory list view counts a character as 120 twips.
constexpr double kCharacterTwips = 120.0;

// Drives and reads the form through the controls of the MemoryToolkit it owns, so what a test
// "types" and what it reads back are one state. Reads that depend on a control's kind look the
// name up in the form's layout first, then ask the toolkit for the matching control. Building the
// layout in the constructor has to come before any of this. Input takes effect within the call
// that makes it, which is why settling is a single check and not a wait.
class MemoryProbe final : public FaceProbe {
 public:
  MemoryProbe() { toolkit_.build(form1Layout()); }

  Toolkit& toolkit() override { return toolkit_; }
  std::vector<MessageBoxRequest> messages() override { return toolkit_.messages(); }
  void answerQuestions(bool yes) override { toolkit_.setAnswer(yes); }
  // The condition is tried once: nothing happens between two tries here, so a condition that is
  // false now would stay false.
  bool settle(const std::function<bool()>& condition) override { return condition(); }

  std::string windowTitle() override { return toolkit_.windowCaption(); }
  std::vector<std::string> tabCaptions() override {
    std::vector<std::string> captions;
    for (size_t i = 0; i < form1Layout().tabCaptions.size(); ++i)
      captions.push_back(toolkit_.tabs().tabCaption(static_cast<int>(i)));
    return captions;
  }
  int shownTab() override { return toolkit_.tabs().selectedTab(); }
  std::string shownText(std::string_view control) override {
    switch (kindOf(control).kind) {
      case ControlKind::Label:
        return toolkit_.label(control).caption();
      case ControlKind::TextBox:
        return toolkit_.textBox(control).text();
      default:
        // Buttons, check boxes and the rest are answered from the layout, so a caption changed at
        // run time would not show here.
        return kindOf(control).text;  // captions stay as the layout gives them
    }
  }
  std::vector<std::string> shownRows(std::string_view control) override {
    std::vector<std::string> rows;
    if (kindOf(control).kind == ControlKind::ListView) {
      ListView& view = toolkit_.listView(control);
      for (int row = 0; row < view.rowCount(); ++row) {
        std::string line = view.rowText(row);
        // Column 0 is the row's own text, so sub-items start at 1. A row "bios" with the sub-item
        // "1.0" reads "bios\t1.0".
        for (int column = 1; column < view.columnCount(); ++column)
          line += "\t" + view.subItem(row, column);
        rows.push_back(line);
      }
    } else if (kindOf(control).kind == ControlKind::ComboBox) {
      ComboBox& combo = toolkit_.comboBox(control);
      for (int i = 0; i < combo.count(); ++i) rows.push_back(combo.item(i));
    } else {
      ListBox& list = toolkit_.listBox(control);
      for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i));
    }
    return rows;
  }
  int shownChoice(std::string_view control) override {
    return toolkit_.comboBox(control).selectedIndex();
  }
  bool enabled(std::string_view control) override { return toolkit_.button(control).enabled(); }
  bool checked(std::string_view control) override { return toolkit_.checkBox(control).checked(); }
  double shownColumnTwips(std::string_view listView, int column) override {
    // The column must hold a width by now. The contract adds columns with std::nullopt and expects
    // 1440 twips, so the list view has to fill in that default itself.
    return *toolkit_.listView(listView).column(column).widthTwips;
  }
  double textTwips(std::string_view, const std::string& text) override {
    // "SMBIOSBIOSVersion" has 17 characters and so measures 17 * 120 = 2040 twips.
    return static_cast<double>(text.size()) * kCharacterTwips;
  }

  void type(std::string_view textBox, const std::string& text) override {
    // Enter in a multi-line box ends a line with CR LF.
    std::string typed;
    // "Crashes\noften" is stored as "Crashes\r\noften", the form the contract looks for in the
    // report. The typed text replaces what the box held.
    for (char c : text) typed += c == '\n' ? std::string("\r\n") : std::string(1, c);
    toolkit_.textBox(textBox).setText(typed);
  }
  // The click is passed on even to a disabled button, so the button itself has to swallow it.
  // Overriding this overload hides the base's press for keys, which the using line brings back.
  void press(std::string_view button) override { toolkit_.button(button).click(); }
  using FaceProbe::press;
  void chooseTab(int index) override { toolkit_.tabs().selectTab(index); }

 private:
  static const ControlLayout& kindOf(std::string_view name) {
    for (const ControlLayout& control : form1Layout().controls) {
      if (control.name == name) return control;
    }
    throw std::invalid_argument("no such control: " + std::string(name));
  }
  MemoryToolkit toolkit_;
};

// The initializer is run for its effect, registering the tests at program start. With a reach of
// 0, only the contract cases that need nothing special are registered.
const bool registered = registerToolkitContractFor<MemoryProbe>("Memory", 0);

}  // namespace
}  // namespace profiler::test
