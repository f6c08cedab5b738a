/*
 * Draws a tab strip by hand: flat tabs with rounded tops, the selected one raised and marked by a
 * highlight line. The size hints and the painting share the constants below, so a caption gets the
 * room it was measured for. Measured sizes are kept by caption until the font changes, which
 * matters while captions are being fitted by trying one font after another.
 */
#include "faces/qt/raised_tab_bar.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace profiler {
namespace {

constexpr int kPaddingX = 3;  // between the caption and the tab's sides
constexpr int kPaddingY = 4;  // above and below the caption
constexpr int kBorder = 1;
constexpr int kHighlight = 2;  // the selected tab's top line
constexpr int kLowered = 2;    // how much lower the other tabs sit
constexpr qreal kRadius = 3;

}  // namespace

RaisedTabBar::RaisedTabBar(QWidget* parent) : QTabBar(parent) {
  // Neither arrows nor shortened captions, so the strip's size hint tells the full width its
  // captions need.
  setUsesScrollButtons(false);
  setExpanding(false);
  setElideMode(Qt::ElideNone);
  setDrawBase(false);
}

QSize RaisedTabBar::tabSizeHint(int index) const {
  const QString caption = tabText(index);
  auto known = sizes_.constFind(caption);
  if (known != sizes_.constEnd()) return *known;
  const QFontMetrics metrics = fontMetrics();
  // A caption 40 wide and 15 high gives 48 by 26. A lowered tab is then 24 high, and paintEvent's
  // insets leave exactly 40 by 15 for its text.
  const QSize size(metrics.horizontalAdvance(caption) + 2 * (kPaddingX + kBorder),
                   metrics.height() + 2 * kPaddingY + kLowered + kBorder);
  sizes_.insert(caption, size);
  return size;
}

void RaisedTabBar::changeEvent(QEvent* event) {
  // Emptied before the base class handles the change, since that lays the tabs out again and asks
  // for their sizes.
  if (event->type() == QEvent::FontChange) sizes_.clear();
  QTabBar::changeEvent(event);
}

void RaisedTabBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int selected = currentIndex();
  for (int i = 0; i < count(); ++i) {
    const bool isSelected = i == selected;
    const QRect face = isSelected ? tabRect(i) : tabRect(i).adjusted(0, kLowered, 0, 0);
    // The outline with rounded top corners and no bottom edge.
    QPainterPath outline;
    // Half a pixel inward, the one-pixel pen covers whole pixels instead of blurring over two.
    const QRectF edge = QRectF(face).adjusted(0.5, 0.5, -0.5, 0);
    outline.moveTo(edge.bottomLeft());
    outline.lineTo(edge.left(), edge.top() + kRadius);
    outline.quadTo(edge.topLeft(), {edge.left() + kRadius, edge.top()});
    outline.lineTo(edge.right() - kRadius, edge.top());
    outline.quadTo(edge.topRight(), {edge.right(), edge.top() + kRadius});
    outline.lineTo(edge.bottomRight());
    painter.setPen(QPen(palette().color(QPalette::Mid), kBorder));
    // The palette's own pairs, so that a dark desktop keeps every caption readable.
    const QPalette::ColorRole fill = isSelected ? QPalette::Base : QPalette::Button;
    painter.setBrush(palette().color(fill));
    painter.drawPath(outline);
    if (isSelected) {
      painter.setPen(
          QPen(palette().color(QPalette::Highlight), kHighlight, Qt::SolidLine, Qt::FlatCap));
      // The pen is centred on its path: one pixel down, its two pixels start at the tab's top
      // edge.
      const qreal y = face.top() + kHighlight / 2.0;
      painter.drawLine(QPointF(face.left() + kRadius / 2, y),
                       QPointF(face.right() - kRadius / 2, y));
    }
    const QRect caption =
        face.adjusted(kBorder + kPaddingX, kBorder + kPaddingY, -(kBorder + kPaddingX), -kPaddingY);
    painter.setPen(palette().color(isSelected ? QPalette::Text : QPalette::ButtonText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
    if (isSelected && hasFocus()) {
      // Keyboard users see where the focus is.
      QStyleOptionFocusRect focus;
      // Sets the rectangle to the whole bar, so the caption's own must be assigned afterwards.
      focus.initFrom(this);
      focus.rect = caption.adjusted(-1, -1, 1, 1);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

RaisedTabWidget::RaisedTabWidget(QWidget* parent) : QTabWidget(parent) {
  // Set here because Qt wants a replacement bar before the first tab is added.
  setTabBar(new RaisedTabBar(this));
}

}  // namespace profiler
