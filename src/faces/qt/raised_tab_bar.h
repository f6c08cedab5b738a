#pragma once
// The tab control's look: the selected tab is white, raised and underlined in the highlight
// colour; the others are shaded and sit lower. Drawn here rather than by a style sheet, which
// restyles the strip through the whole style sheet machinery and lays every tab out anew for
// each tab added: the window's first paint waited on both.

#include <QHash>
#include <QTabBar>
#include <QTabWidget>

namespace profiler {

class RaisedTabBar final : public QTabBar {
 public:
  explicit RaisedTabBar(QWidget* parent = nullptr);

 protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Each caption's size in the strip's font: the strip lays every tab out anew for each tab
  // added, and measuring a caption shapes its text.
  mutable QHash<QString, QSize> sizes_;
};

/// A QTabWidget whose strip is a RaisedTabBar.
class RaisedTabWidget final : public QTabWidget {
 public:
  explicit RaisedTabWidget(QWidget* parent = nullptr);
};

}  // namespace profiler
