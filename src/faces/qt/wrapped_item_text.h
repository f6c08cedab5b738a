#pragma once
// A list item's text broken into lines that each fit the list's width: Qt's list views draw an
// item's LF as a line break, but never wrap a long line themselves without a fixed grid.

#include <QString>

class QListWidget;

namespace profiler {

/// `text` with LF where its words reach the list's width (a vertical scroll bar's width left
/// free); a word wider than the whole width is broken where it must be.
QString wrappedForList(const QString& text, const QListWidget& list);

}  // namespace profiler
