/*
 * Checks the in-memory toolkit's lookups on a small layout with one control of each kind. A
 * control must be found by its name only through the lookup for its own kind, and nothing may be
 * found before build(). The exception types are part of what is checked, since they tell a window
 * that is not built from a name that is unknown.
 */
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

  // Wraps each typed lookup behind one signature, so that the loops can try every kind's lookup
  // with every kind's name.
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
  // Seven lookups meet seven names, 49 calls in all: the 7 where kind and name belong together
  // must succeed and the other 42 must throw.
  for (const Lookup& lookup : lookups) {
    SCOPED_TRACE(lookup.kind);
    for (const Lookup& other : lookups) {
      SCOPED_TRACE(other.name);
      // Identity is decided by address, which works only while both loops take their elements by
      // reference.
      if (&other == &lookup) {
        EXPECT_NO_THROW(lookup.find(toolkit, other.name));
      } else {
        EXPECT_THROW(lookup.find(toolkit, other.name), std::invalid_argument);
      }
    }
  }
  // EXPECT_THROW would check only the type; catching by hand lets the message be compared too, and
  // ADD_FAILURE covers the path where nothing is thrown.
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
  // std::invalid_argument derives from std::logic_error, so this check is the stricter of the two:
  // a plain std::logic_error would not pass it.
  EXPECT_THROW(toolkit.label("Label19"), std::invalid_argument);
  toolkit.build(oneOfEachKind());
  EXPECT_EQ(toolkit.tabs().tabCaption(0), "Only");
}

}  // namespace
}  // namespace profiler
