#pragma once
// Settings lists hold "Name<TAB>Value": the values start in one column, right of the longest
// name, instead of at the next fixed tab stop.

#include <QStyledItemDelegate>

namespace profiler {

class NameValueDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  /// Widens the name column for a line of the list; lines without a TAB leave it as it is.
  void measure(const QString& line, const QFontMetrics& metrics);
  void reset() { nameWidth_ = 0; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int nameWidth_ = 0;
};

}  // namespace profiler
