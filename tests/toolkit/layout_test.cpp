#include "toolkit/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace profiler {
namespace {

TEST(CaptionWithAccessKey, MarksTheFirstLetterOfTheKeyAndKeepsAmpersandsAsText) {
  struct Case {
    const char* name;
    std::string text;
    char key;
    std::string expected;
  };
  const Case cases[] = {
      {"first letter", "Create Problem File", 'C', "&Create Problem File"},
      {"either case, first one", "Create Problem File", 'p', "Create &Problem File"},
      {"no key", "Hide personal details", 0, "Hide personal details"},
      {"ampersand doubled", "Save & Send", 'S', "&Save && Send"},
      {"ampersand without a key", "R&D", 0, "R&&D"},
      {"a key not in the text marks nothing", "E-mail to Support", 'Z', "E-mail to Support"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(captionWithAccessKey(c.text, c.key), c.expected);
  }
}

FormLayout layoutWithOneControl() {
  FormLayout layout;
  layout.tabLeft = 150;  // 10 px at 96 DPI
  layout.tabTop = 60;    // 4 px
  ControlLayout list;
  list.kind = ControlKind::ListBox;
  list.left = 330;
  list.top = 1200;
  list.width = 9855;   // ends at 10185 twips, 679 px; with the margin 10245, 683 px
  list.height = 5160;  // ends at 6360 twips, 424 px; with the margin 6420, 428 px
  layout.controls.push_back(list);
  return layout;
}

// The tab control fills the client area less the layout's margins, and never gets smaller than
// its controls need: then the client area has to grow.
TEST(PlaceTabControl, FillsTheClientAreaButNeverCutsAControl) {
  const FormLayout layout = layoutWithOneControl();
  struct Case {
    const char* name;
    int clientWidth, clientHeight;
    TabPlacement expected;
  };
  const Case cases[] = {
      {"room to spare", 710, 438, {10, 4, 690, 430, 710, 438}},
      {"just enough", 703, 436, {10, 4, 683, 428, 703, 436}},
      {"too narrow and too low", 600, 300, {10, 4, 683, 428, 703, 436}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TabPlacement place = placeTabControl(layout, c.clientWidth, c.clientHeight, 96);
    EXPECT_EQ(place.left, c.expected.left);
    EXPECT_EQ(place.top, c.expected.top);
    EXPECT_EQ(place.width, c.expected.width);
    EXPECT_EQ(place.height, c.expected.height);
    EXPECT_EQ(place.clientWidth, c.expected.clientWidth);
    EXPECT_EQ(place.clientHeight, c.expected.clientHeight);
  }
  // At 144 DPI the same twips make half as many pixels again.
  const TabPlacement large = placeTabControl(layout, 0, 0, 144);
  EXPECT_EQ(large.width, 1025);  // 10245 twips
  EXPECT_EQ(large.height, 642);  // 6420 twips
}

}  // namespace
}  // namespace profiler
