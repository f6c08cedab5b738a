#include "app/form_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace profiler {
namespace {

TEST(Form1Layout, HasTenTabsAndOpensOnReportTrouble) {
  const FormLayout& layout = form1Layout();
  ASSERT_EQ(layout.tabCaptions.size(), 10u);
  EXPECT_EQ(layout.tabCaptions[0], "Computer Profile");
  EXPECT_EQ(layout.tabCaptions[6], "Quellar 1.X Registry");
  EXPECT_EQ(layout.tabCaptions[7], "Quellar 2.X Registry");
  EXPECT_EQ(layout.tabCaptions[9], "Report Trouble");
  EXPECT_EQ(layout.selectedTab, 9);
}

TEST(Form1Layout, ControlsHaveUniqueNamesAndStayInsideTheTabControl) {
  const FormLayout& layout = form1Layout();
  std::set<std::string> names;
  for (const ControlLayout& c : layout.controls) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(names.insert(c.name).second);
    EXPECT_GE(c.tab, 0);
    EXPECT_LT(c.tab, 10);
    EXPECT_LE(c.left + c.width, layout.tabWidth);
    EXPECT_LE(c.top + c.height, layout.tabHeight);
  }
}

TEST(Form1Layout, ControlsOfOneTabDoNotOverlap) {
  const FormLayout& layout = form1Layout();
  for (size_t i = 0; i < layout.controls.size(); ++i) {
    for (size_t j = i + 1; j < layout.controls.size(); ++j) {
      const ControlLayout& a = layout.controls[i];
      const ControlLayout& b = layout.controls[j];
      // Labels are transparent and sized to their text, so they may reach under a neighbour.
      if (a.tab != b.tab || a.kind == ControlKind::Label || b.kind == ControlKind::Label) continue;
      bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                   a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

}  // namespace
}  // namespace profiler
