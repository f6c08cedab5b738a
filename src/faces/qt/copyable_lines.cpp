/*
 * Lets the user copy rows of a list or list view as text, by keyboard or context menu. The
 * constructor hooks the helper into the view; the key filter and both menu actions end in
 * copyRows, which collects the rows, joins them and sets the clipboard.
 */
#include "faces/qt/copyable_lines.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace profiler {
namespace {

// Lines of a copied selection: the platform's line break between them.
QString joinLines(const QStringList& lines) {
#ifdef Q_OS_WIN
  return lines.join(QStringLiteral("\r\n"));
#else
  return lines.join(QLatin1Char('\n'));
#endif
}

// Rows of a list or list view as text, columns separated by TAB, in the order shown.
QStringList rowsOf(QAbstractItemView* view, bool selectedOnly) {
  QStringList lines;
  if (auto* list = qobject_cast<QListWidget*>(view)) {
    for (int row = 0; row < list->count(); ++row) {
      QListWidgetItem* item = list->item(row);
      // The text comes from the item's UserRole data, not from what is displayed, so whoever fills
      // the list must store it there; an item without it copies as an empty line.
      if (!selectedOnly || item->isSelected()) lines << item->data(Qt::UserRole).toString();
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
    // Only top-level items are visited; children would not be copied.
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
      QTreeWidgetItem* item = tree->topLevelItem(row);
      if (selectedOnly && !item->isSelected()) continue;
      QStringList cells;
      for (int column = 0; column < tree->columnCount(); ++column) cells << item->text(column);
      lines << cells.join(QLatin1Char('\t'));
    }
  }
  return lines;
}

}  // namespace

// The view is the parent as well as the target, so view_ stays valid as long as this object is in
// use.
CopyableLines::CopyableLines(QAbstractItemView* view) : QObject(view), view_(view) {
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy the context menu consists of the view's own actions, which addAction supplies
  // below.
  view->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copy = new QAction(QStringLiteral("Copy"), view);
  auto* copyAll = new QAction(QStringLiteral("Copy All"), view);
  QObject::connect(copy, &QAction::triggered, this, [this] { copyRows(true); });
  QObject::connect(copyAll, &QAction::triggered, this, [this] { copyRows(false); });
  view->addAction(copy);
  view->addAction(copyAll);
  view->installEventFilter(this);
}

bool CopyableLines::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      copyRows(true);
      // Returning true keeps the key from the view, whose own copy handling would otherwise run
      // too.
      return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
      view_->selectAll();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void CopyableLines::copyRows(bool selectedOnly) {
  QGuiApplication::clipboard()->setText(joinLines(rowsOf(view_, selectedOnly)));
}

}  // namespace profiler
