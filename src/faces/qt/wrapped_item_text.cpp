#include "faces/qt/wrapped_item_text.h"

#include <QListWidget>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace profiler {

QString wrappedForList(const QString& text, const QListWidget& list) {
  const QStyle* style = list.style();
  // The item's text margins on both sides, as the item view style draws them, and room for the
  // scroll bar that more items bring.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  const int width =
      std::max(1, list.contentsRect().width() -
                      style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) - 4 * margin);
  QTextLayout layout(text, list.font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QString wrapped;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (!wrapped.isEmpty()) wrapped += QLatin1Char('\n');
    wrapped += text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return wrapped;
}

}  // namespace profiler
