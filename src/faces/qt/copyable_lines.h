#pragma once
// Copying from the lists and list views: Ctrl+A selects every line, Ctrl+C copies the selected
// ones, and the context menu offers "Copy" and "Copy All". The views' own Ctrl+C copies only the
// current line.

#include <QObject>

class QAbstractItemView;
class QEvent;

namespace profiler {

class CopyableLines final : public QObject {
 public:
  /// Owned by the view.
  explicit CopyableLines(QAbstractItemView* view);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void copyRows(bool selectedOnly);
  QAbstractItemView* view_;
};

}  // namespace profiler
