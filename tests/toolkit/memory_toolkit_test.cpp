#include "toolkit/memory_toolkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/form_layout.h"

namespace profiler {
namespace {

TEST(MemoryToolkit, SettingADropDownIndexRunsTheClickHandlerEveryTime) {
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  ComboBox& combo = toolkit.comboBox("cboDevMode");
  std::vector<int> seen;
  combo.onClick([&] { seen.push_back(combo.selectedIndex()); });
  combo.setSelectedIndex(4);
  combo.setSelectedIndex(4);
  combo.setSelectedIndex(0);
  EXPECT_EQ(seen, (std::vector<int>{4, 4, 0}));
}

TEST(MemoryToolkit, ADisabledButtonRaisesNoClick) {
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  Button& button = toolkit.button("cmdCreate");
  int clicks = 0;
  button.onClick([&] { ++clicks; });
  button.click();
  button.setEnabled(false);
  button.click();
  EXPECT_EQ(clicks, 1);
}

TEST(MemoryToolkit, ListViewKeysAreUniqueAndSubItemsReadBack) {
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  ListView& list = toolkit.listView("LvW");
  list.addColumn({"first", "Processes", 1000.0});
  list.addColumn({"second", "ID", 500.0});
  int row = list.addRow("first0", "init");
  list.setSubItem(row, 1, "1");
  EXPECT_THROW(list.addRow("first0", "again"), std::invalid_argument);
  EXPECT_EQ(list.findRow("first0"), 0);
  EXPECT_EQ(list.subItem(0, 1), "1");
  EXPECT_EQ(list.subItem(0, 3), "");
  EXPECT_FALSE(list.findRow("first1"));
}

// One control of each kind, each under its own name.
FormLayout oneOfEachKind() {
  FormLayout layout;
  layout.tabCaptions = {"Only"};
  auto add = [&](ControlKind kind, std::string name, std::string text) {
    ControlLayout control;
    control.kind = kind;
    control.name = std::move(name);
    control.text = std::move(text);
    layout.controls.push_back(control);
  };
  add(ControlKind::Label, "lblOne", "caption");
  add(ControlKind::TextBox, "txtOne", "typed");
  add(ControlKind::Button, "cmdOne", "Go");
  add(ControlKind::ListBox, "lstOne", "");
  add(ControlKind::ComboBox, "cboOne", "");
  add(ControlKind::ListView, "lvwOne", "");
  add(ControlKind::CheckBox, "chkOne", "Tick");
  return layout;
}

TEST(MemoryToolkit, FindsEachControlByItsNameAsItsOwnKindOnly) {
  MemoryToolkit toolkit;
  toolkit.build(oneOfEachKind());
  EXPECT_EQ(toolkit.label("lblOne").caption(), "caption");
  EXPECT_EQ(toolkit.textBox("txtOne").text(), "typed");

  struct Lookup {
    std::string kind;
    std::string name;
    std::function<void(Toolkit&, std::string_view)> find;
  };
  const std::vector<Lookup> lookups = {
      {"label", "lblOne", [](Toolkit& t, std::string_view n) { t.label(n); }},
      {"text box", "txtOne", [](Toolkit& t, std::string_view n) { t.textBox(n); }},
      {"button", "cmdOne", [](Toolkit& t, std::string_view n) { t.button(n); }},
      {"list box", "lstOne", [](Toolkit& t, std::string_view n) { t.listBox(n); }},
      {"drop-down", "cboOne", [](Toolkit& t, std::string_view n) { t.comboBox(n); }},
      {"list view", "lvwOne", [](Toolkit& t, std::string_view n) { t.listView(n); }},
      {"check box", "chkOne", [](Toolkit& t, std::string_view n) { t.checkBox(n); }},
  };
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.kind);
    for (const Lookup& other : lookups) {
      SCOPED_TRACE(other.name);
      if (&other == &lookup) {
        EXPECT_NO_THROW(lookup.find(toolkit, other.name));
      } else {
        EXPECT_THROW(lookup.find(toolkit, other.name), std::invalid_argument);
      }
    }
  }
  try {
    toolkit.button("cmdNone");
    ADD_FAILURE() << "an unknown name was found";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "no such control: cmdNone");
  }
}

TEST(MemoryToolkit, NothingIsFoundBeforeTheWindowIsBuilt) {
  MemoryToolkit toolkit;
  EXPECT_THROW(toolkit.tabs(), std::logic_error);
  EXPECT_THROW(toolkit.label("Label19"), std::invalid_argument);
  toolkit.build(oneOfEachKind());
  EXPECT_EQ(toolkit.tabs().tabCaption(0), "Only");
}

}  // namespace
}  // namespace profiler
