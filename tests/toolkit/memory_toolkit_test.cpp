#include "toolkit/memory_toolkit.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace profiler
