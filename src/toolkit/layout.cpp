/*
 * Prepares layout data for the native controls: captions with their access key marked, and the tab
 * control's place in pixels. Sizes are added up in twips and converted afterwards, so the content
 * is rounded once per dimension.
 */
#include "toolkit/layout.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace profiler {
namespace {

// Beyond the rightmost and lowest control: room for the tab control's own border.
constexpr int kContentMarginTwips = 60;

}  // namespace

// With key 'd', "R&D" becomes "R&&&D": the doubled '&' of the text, then the mark before the
// letter. Key 0 counts as already marked, so nothing is added.
std::string captionWithAccessKey(const std::string& text, char accessKey) {
  std::string caption;
  caption.reserve(text.size() + 2);
  bool marked = accessKey == 0;
  const auto key = std::tolower(static_cast<unsigned char>(accessKey));
  for (char c : text) {
    if (c == '&') {
      caption += "&&";
      continue;
    }
    if (!marked && std::tolower(static_cast<unsigned char>(c)) == key) {
      caption += '&';
      marked = true;
    }
    caption += c;
  }
  return caption;
}

Extent tabContentExtent(const FormLayout& layout) {
  Extent extent;
  for (const ControlLayout& control : layout.controls) {
    extent.width = std::max(extent.width, control.left + control.width);
    extent.height = std::max(extent.height, control.top + control.height);
  }
  extent.width += kContentMarginTwips;
  extent.height += kContentMarginTwips;
  return extent;
}

// At 96 DPI, a left margin of 120 twips is 8 pixels and content of 6000 twips is 400. A client
// width of 300 leaves 284, so the width becomes 400 and the client needs 416.
TabPlacement placeTabControl(const FormLayout& layout, int clientWidth, int clientHeight,
                             double dpi) {
  const Extent content = tabContentExtent(layout);
  TabPlacement place;
  place.left = twipsToPixels(layout.tabLeft, dpi);
  place.top = twipsToPixels(layout.tabTop, dpi);
  place.width = std::max(clientWidth - 2 * place.left, twipsToPixels(content.width, dpi));
  place.height = std::max(clientHeight - 2 * place.top, twipsToPixels(content.height, dpi));
  place.clientWidth = place.width + 2 * place.left;
  place.clientHeight = place.height + 2 * place.top;
  return place;
}

}  // namespace profiler
