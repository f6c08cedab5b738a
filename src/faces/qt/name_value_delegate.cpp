/*
 * Draws each "name TAB value" line in two parts: the style paints the row with the name, then the
 * value is painted over it at a shared offset. The list feeds its lines to measure, and paint and
 * sizeHint read the width gathered there, so a line must be measured before it is laid out or
 * drawn. Lines without a TAB get the standard drawing and size.
 */
#include "faces/qt/name_value_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>

namespace profiler {

// The column only widens until reset: names 40, 65 and 50 pixels wide leave it at 65.
void NameValueDelegate::measure(const QString& line, const QFontMetrics& metrics) {
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  if (tab < 0) return;
  nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(line.left(tab)));
}

void NameValueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const QString line = index.data(Qt::DisplayRole).toString();
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  if (tab < 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem name = option;
  initStyleOption(&name, index);
  // Must follow initStyleOption, which fills in the whole line.
  name.text = line.left(tab);
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &name, painter, widget);
  // The value goes where the name column ends, past a gap of two spaces.
  const int gap = name.fontMetrics.horizontalAdvance(QStringLiteral("  "));
  const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &name, widget);
  // With a 65-pixel name column and a 6-pixel gap, values start 71 pixels into the text area.
  const QRect value = text.adjusted(nameWidth_ + gap, 0, 0, 0);
  painter->save();
  painter->setFont(name.font);
  painter->setPen(name.palette.color(name.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
  painter->drawText(value, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    line.mid(tab + 1));
  painter->restore();
}

QSize NameValueDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  // The base class gives the height and a least width.
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QString line = index.data(Qt::DisplayRole).toString();
  const qsizetype tab = line.indexOf(QLatin1Char('\t'));
  if (tab >= 0) {
    const QFontMetrics metrics(option.font);
    size.setWidth(std::max(size.width(), nameWidth_ +
                                             metrics.horizontalAdvance(QStringLiteral("  ")) +
                                             metrics.horizontalAdvance(line.mid(tab + 1)) + 8));
  }
  return size;
}

}  // namespace profiler
