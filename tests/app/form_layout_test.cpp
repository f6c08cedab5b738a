#include "app/form_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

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

const ControlLayout& find(const std::string& name) {
  for (const ControlLayout& c : form1Layout().controls) {
    if (c.name == name) return c;
  }
  throw std::invalid_argument("no control " + name);
}

bool takesInput(ControlKind kind) {
  return kind == ControlKind::TextBox || kind == ControlKind::ComboBox ||
         kind == ControlKind::ListBox || kind == ControlKind::ListView;
}

// What a screen reader says for each input, drop-down, list and list view: its label's words.
TEST(Form1Layout, EveryInputAndListHasItsOwnAccessibleName) {
  std::set<std::string> names;
  for (const ControlLayout& c : form1Layout().controls) {
    SCOPED_TRACE(c.name);
    if (!takesInput(c.kind)) {
      // A label, button or check box is named by its own text.
      EXPECT_EQ(c.accessibleName, "");
      continue;
    }
    EXPECT_NE(c.accessibleName, "");
    EXPECT_TRUE(names.insert(c.accessibleName).second) << "twice: " << c.accessibleName;
  }
  const std::map<std::string, std::string> expected = {{"txtName", "Name"},
                                                       {"txtProblem", "Problem description"},
                                                       {"txtTriggers", "Triggers"},
                                                       {"LvW", "Running processes"}};
  for (const auto& [control, name] : expected) EXPECT_EQ(find(control).accessibleName, name);
}

// Alt and the letter press a button: each letter stands in its caption, and no two controls
// share one (the tabs' captions have none).
TEST(Form1Layout, AccessKeysStandInTheirCaptionsAndDoNotClash) {
  EXPECT_EQ(find("cmdCreate").accessKey, 'C');
  EXPECT_EQ(find("cmdEmail").accessKey, 'E');
  std::set<int> keys;
  for (const ControlLayout& c : form1Layout().controls) {
    if (c.accessKey == 0) continue;
    SCOPED_TRACE(c.name);
    if (c.kind == ControlKind::Label) {
      // A label's key moves the focus to the input it names.
      EXPECT_EQ(find(c.buddy).kind, ControlKind::TextBox);
      EXPECT_EQ(find(c.buddy).tab, c.tab);
    } else {
      EXPECT_TRUE(c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox);
    }
    const int key = std::toupper(static_cast<unsigned char>(c.accessKey));
    EXPECT_TRUE(keys.insert(key).second) << "clashes: " << c.accessKey;
    bool inCaption = false;
    for (char letter : c.text) inCaption |= std::toupper(static_cast<unsigned char>(letter)) == key;
    EXPECT_TRUE(inCaption);
  }
  for (const std::string& caption : form1Layout().tabCaptions)
    EXPECT_EQ(caption.find('&'), std::string::npos) << caption;
}

// Every input, button and the check box is reached with Alt and a letter.
TEST(Form1Layout, EveryInputHasAnAccessKey) {
  std::set<std::string> reached;
  for (const ControlLayout& c : form1Layout().controls) {
    if (c.accessKey != 0) reached.insert(c.buddy.empty() ? c.name : c.buddy);
  }
  for (const ControlLayout& c : form1Layout().controls) {
    const bool input = (c.kind == ControlKind::TextBox && !c.readOnly) ||
                       c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox;
    if (input) {
      EXPECT_EQ(reached.count(c.name), 1U) << c.name;
    }
  }
}

// WCAG 2's contrast ratio of two colours: (L1 + 0.05) / (L2 + 0.05) of their relative luminances.
double luminance(const Rgb& colour) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}
double contrast(const Rgb& a, const Rgb& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Contrast, MatchesTheKnownRatios) {
  EXPECT_NEAR(contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(contrast({192, 0, 0}, {62, 62, 62}), 1.65, 0.02);        // red on a dark page
  EXPECT_NEAR(contrast({238, 238, 238}, {255, 255, 192}), 1.1, 0.05);  // light text on yellow
}

// A colour the layout fixes comes with the other of its pair, so that a desktop's colours (a dark
// theme's light text, say) never meet it alone; each pair reads at 4.5:1 or better.
TEST(Form1Layout, FixedColoursComeInReadablePairs) {
  int pairs = 0;
  for (const ControlLayout& c : form1Layout().controls) {
    if (!c.foreground && !c.background) continue;
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.foreground && c.background);
    EXPECT_GE(contrast(*c.foreground, *c.background), 4.5);
    ++pairs;
  }
  EXPECT_GT(pairs, 0);
}

TEST(Form1Layout, TheFocusStartsInTheName) {
  EXPECT_EQ(form1Layout().firstFocus, "txtName");
  EXPECT_EQ(find(form1Layout().firstFocus).tab, form1Layout().selectedTab);
}

// The focus moves through a tab's controls as they are read: top to bottom, and left to right
// within a row. Both faces give the focus in the order of the table.
TEST(Form1Layout, ControlsOfEachTabComeInReadingOrder) {
  const ControlLayout* previous = nullptr;
  for (const ControlLayout& c : form1Layout().controls) {
    if (c.kind == ControlKind::Label) continue;  // never takes the focus
    if (previous != nullptr && previous->tab == c.tab) {
      SCOPED_TRACE(previous->name + " before " + c.name);
      const bool sameRow =
          c.top < previous->top + previous->height && previous->top < c.top + c.height;
      if (sameRow) {
        EXPECT_LT(previous->left, c.left);
      } else {
        EXPECT_LE(previous->top + previous->height, c.top);
      }
    }
    previous = &c;
  }
}

// The window's outer size holds the tab control and its margins inside a frame as thick as a
// Windows window's at 96 DPI (a 23-pixel caption, 3-pixel borders) or a window manager's title
// bar of up to 28 pixels.
TEST(Form1Layout, TheContentFitsTheOuterSizeInsideAFrame) {
  const FormLayout& layout = form1Layout();
  constexpr double kDpi = 96;
  const int frameWidth = 2 * 3;
  const int frameHeight = 28 + 3;
  const int clientWidth = twipsToPixels(layout.outerWidth, kDpi) - frameWidth;
  const int clientHeight = twipsToPixels(layout.outerHeight, kDpi) - frameHeight;
  const TabPlacement place = placeTabControl(layout, clientWidth, clientHeight, kDpi);
  EXPECT_EQ(place.clientWidth, clientWidth);
  EXPECT_EQ(place.clientHeight, clientHeight);
  EXPECT_EQ(twipsToPixels(layout.outerWidth, kDpi), 716);
  EXPECT_EQ(twipsToPixels(layout.outerHeight, kDpi), 467);
}

}  // namespace
}  // namespace profiler
