/*
 * Puts Qt widgets behind the toolkit's controls, converting strings, twips and signals on the way.
 * Apart from the tabs, which get a finished widget, a wrapper receives its widget through attach
 * when its page is built, and a method that reaches for the widget earlier has the page built
 * first. List items, row keys and columns are also kept in the wrapper, so the methods that add or
 * clear them change both sides together. Handlers are looked up when an event comes, so they can
 * be set after attach.
 */
#include "faces/qt/qt_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <stdexcept>

#include "faces/qt/name_value_delegate.h"
#include "faces/qt/qt_text.h"
#include "faces/qt/status_label.h"
#include "faces/qt/wrapped_item_text.h"

namespace profiler {

// The filter lets the label put off two things: fitting its size until it is shown, and making its
// text selectable until it has been painted.
void QtLabel::attach(QLabel* widget) {
  widget_.set(widget);
  widget->installEventFilter(this);
}

void QtLabel::setCaption(const std::string& text) {
  text_ = text;
  QLabel* label = widget_.get();
  label->setText(accessKey_ != 0 ? toQt(captionWithAccessKey(text, accessKey_)) : forDisplay(text));
  if (status_) static_cast<StatusLabel*>(label)->announce();
  // A text to reach with the keyboard is reached at once; other labels wait for their first paint.
  if (keyboard_ && !text.empty()) selectable_ = true;
  // Applied again with each later caption, because an empty text must give up its Tab stop and a
  // new one must get it back.
  if (selectable_) applyInteraction(*label);
  if (!autoSize_) return;
  if (label->isVisible()) {
    fitText(*label);
  } else {
    // Fitting measures the room on the page, so a hidden label waits for its Show event. Several
    // captions set meanwhile cost one fitting.
    sizePending_ = true;
  }
}

bool QtLabel::eventFilter(QObject* watched, QEvent* event) {
  auto* label = static_cast<QLabel*>(watched);
  if (event->type() == QEvent::Show && sizePending_) {
    sizePending_ = false;
    fitText(*label);
  } else if (event->type() == QEvent::Paint && !selectable_) {
    // Set before the timer fires, so a second paint in between queues nothing more. With the label
    // as its context, the call is dropped if the label is destroyed first.
    selectable_ = true;
    // After this paint, which looks the same either way.
    QTimer::singleShot(0, label, [this, label] { applyInteraction(*label); });
  }
  return QObject::eventFilter(watched, event);
}

void QtLabel::fitText(QLabel& label) {
  // A text longer than the room left on its page (a long system name) steps down in size until it
  // shows whole, rather than running past the page's edge.
  if (!layoutFont_) layoutFont_ = label.font();
  // Each fitting starts from the layout's own size, so a short text that follows a long one grows
  // back.
  QFont font = *layoutFont_;
  label.setFont(font);
  const QWidget* page = label.parentWidget();
  int room = page != nullptr ? page->width() - label.x() - kPageMargin : 0;
  // The limit can only narrow the room: with 300 pixels left and 1440 twips allowed at 96 dpi, the
  // room is 96. Zero means no limit, and a label without a parent or limit has no room to measure
  // and keeps its size.
  if (maxWidthTwips_ > 0) room = std::min(room, twipsToPixels(maxWidthTwips_, label.logicalDpiX()));
  constexpr double kSmallest = 6.0, kStep = 0.5;
  // From 8 points the steps are 7.5, 7, 6.5 and 6; there the next would be 5.5, below the
  // smallest, so the loop ends even if the text is still too wide.
  while (room > 0 && label.sizeHint().width() > room && font.pointSizeF() - kStep >= kSmallest) {
    font.setPointSizeF(font.pointSizeF() - kStep);
    label.setFont(font);
  }
  label.adjustSize();
}

void QtLabel::applyInteraction(QLabel& label) {
  if (!keyboard_) {
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    return;
  }
  // The flags go first: QLabel chooses a focus policy of its own when they are set, which would
  // replace the one chosen below.
  label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // An empty text is no stop for Tab.
  label.setFocusPolicy(text_.empty() ? Qt::NoFocus : Qt::StrongFocus);
}

std::string QtLineEdit::text() const { return fromQt(widget_->text()); }
void QtLineEdit::setText(const std::string& text) { widget_->setText(toQt(text)); }

// Qt separates the lines with LF alone, and callers get CR LF: "a\nb" comes back as "a\r\nb".
std::string QtMultiLineEdit::text() const {
  QString text = widget_->toPlainText();
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return fromQt(text);
}
void QtMultiLineEdit::setText(const std::string& text) { widget_->setPlainText(forDisplay(text)); }

// The connection holds the wrapper itself, so the wrapper must live as long as the widget can be
// clicked.
void QtButton::attach(QPushButton* widget) {
  widget_.set(widget);
  QObject::connect(widget, &QPushButton::clicked, [this] {
    if (handler_) handler_();
  });
}
void QtButton::setEnabled(bool enabled) { widget_->setEnabled(enabled); }
bool QtButton::enabled() const { return widget_->isEnabled(); }
// Goes through the same signal as a user's click, so the handler runs, and nothing happens while
// the button is disabled.
void QtButton::click() { widget_->click(); }

bool QtCheckBox::checked() const { return widget_->isChecked(); }
void QtCheckBox::setChecked(bool checked) { widget_->setChecked(checked); }

void QtListBox::attach(QListWidget* widget) {
  widget_.set(widget);
  // The list is the delegate's parent and deletes it; setItemDelegate alone would not take
  // ownership.
  columns_ = new NameValueDelegate(widget);
  widget->setItemDelegate(columns_);
}
void QtListBox::addItem(const std::string& text) { addDetailedItem(text, {}); }
void QtListBox::addDetailedItem(const std::string& text, const std::string& detail) {
  // Fetched before anything else: on a page not yet built this runs attach, which sets the
  // columns_ used below.
  QListWidget* list = widget_.get();
  items_.push_back(text);
  // An item without detail still stores an empty one, so that an index means the same item in both
  // vectors.
  details_.push_back(detail);
  const QString shown = wrap_ ? wrappedForList(forDisplay(text), *list) : forDisplay(text);
  columns_->measure(shown, list->fontMetrics());
  auto* item = new QListWidgetItem(shown, list);
  // Copied as the report has it; a detailed item's whole text is its tooltip and its description.
  item->setData(Qt::UserRole, toQt(detail.empty() ? text : detail));
  if (!detail.empty()) {
    item->setToolTip(forDisplay(detail));
    item->setData(Qt::AccessibleDescriptionRole, forDisplay(detail));
  }
  // A longer name moves the value column for the rows already there, so they are all painted
  // again.
  list->viewport()->update();
}
void QtListBox::clear() {
  QListWidget* list = widget_.get();
  items_.clear();
  details_.clear();
  // Without this the next items would keep the name column as wide as the old longest name.
  columns_->reset();
  list->clear();
}
int QtListBox::count() const { return static_cast<int>(items_.size()); }
// Gives the text as it was added, not as wrapped for the list. A negative index becomes a huge
// size_t, so at() throws for it as for one past the end.
std::string QtListBox::item(int index) const { return items_.at(static_cast<size_t>(index)); }
std::string QtListBox::itemDetail(int index) const {
  return details_.at(static_cast<size_t>(index));
}

void QtComboBox::attach(QComboBox* widget) {
  widget_.set(widget);
  // A user's choice; choices made from code run the handler in setSelectedIndex instead.
  QObject::connect(widget, &QComboBox::activated, [this](int) {
    if (handler_) handler_();
  });
}
void QtComboBox::clear() {
  QComboBox* combo = widget_.get();
  QSignalBlocker block(combo);
  combo->clear();
}
void QtComboBox::addItem(const std::string& text) {
  QComboBox* combo = widget_.get();
  QSignalBlocker block(combo);
  // Qt selects the first item put into an empty box by itself, so only that addition has to be
  // undone.
  combo->addItem(toQt(text));
  if (combo->count() == 1) combo->setCurrentIndex(-1);  // no selection until one is made
}
int QtComboBox::count() const { return widget_->count(); }
std::string QtComboBox::item(int index) const { return fromQt(widget_->itemText(index)); }
int QtComboBox::selectedIndex() const { return widget_->currentIndex(); }
// Takes -1 for no selection up to count - 1, so -1 to 2 for three items. The handler runs once per
// call, even when the index stays the same.
void QtComboBox::setSelectedIndex(int index) {
  QComboBox* combo = widget_.get();
  if (index < -1 || index >= combo->count()) throw std::out_of_range("invalid drop-down index");
  {
    // The block ends with these braces, so the combo box signals normally again by the time the
    // handler runs.
    QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
  }
  if (handler_) handler_();
}

// The row counter and the keys start over with the tree, since addRow numbers new rows from the
// counter. The columns stay.
void QtListView::clearRows() {
  widget_->clear();
  rowOfKey_.clear();
  rows_ = 0;
}
void QtListView::clearColumns() {
  columns_.clear();
  QTreeWidget* tree = widget_.get();
  tree->setColumnCount(0);
  tree->setHeaderLabels({});
}
void QtListView::addColumn(const ListViewColumn& column) {
  QTreeWidget* tree = widget_.get();
  columns_.push_back(column);
  QStringList headers;
  for (const auto& c : columns_) headers << toQt(c.header);
  tree->setColumnCount(static_cast<int>(columns_.size()));
  tree->setHeaderLabels(headers);
  const int index = static_cast<int>(columns_.size()) - 1;
  // A column without a width gets 1440 twips, one inch: 96 pixels at 96 dpi.
  tree->setColumnWidth(index, twipsToPixels(column.widthTwips.value_or(1440.0), dpi_));
}
ListViewColumn QtListView::column(int index) const {
  ListViewColumn c = columns_.at(static_cast<size_t>(index));
  // Read from the widget, so a column the user has dragged reports its present width and not the
  // one it was added with.
  c.widthTwips = pixelsToTwips(widget_->columnWidth(index), dpi_);
  return c;
}
void QtListView::setSorted(bool sorted) { widget_->setSortingEnabled(sorted); }
void QtListView::refresh() { widget_->viewport()->update(); }
int QtListView::addRow(const std::string& key, const std::string& text) {
  if (!key.empty() && findRow(key)) throw std::invalid_argument("key is not unique: " + key);
  auto* item = new QTreeWidgetItem(widget_.get());
  item->setText(0, toQt(text));
  // The counter moves on even when emplace finds the key taken, which keeps it in step with the
  // rows: after the keys "", "" and "b", the empty key gives row 0 and "b" gives row 2.
  rowOfKey_.emplace(key, rows_++);  // an empty key is found at its first row
  return rowCount() - 1;
}
int QtListView::rowCount() const { return widget_->topLevelItemCount(); }
std::optional<int> QtListView::findRow(const std::string& key) const {
  auto found = rowOfKey_.find(key);
  if (found == rowOfKey_.end()) return std::nullopt;
  return found->second;
}
std::string QtListView::rowText(int row) const { return fromQt(itemAt(row)->text(0)); }
void QtListView::setRowText(int row, const std::string& text) {
  itemAt(row)->setText(0, toQt(text));
}
void QtListView::setSubItem(int row, int subItem, const std::string& text) {
  // Column 0 is the row's own text, which setRowText changes.
  if (subItem < 1) throw std::out_of_range("sub-items start at 1");
  itemAt(row)->setText(subItem, toQt(text));
}
std::string QtListView::subItem(int row, int subItem) const {
  return fromQt(itemAt(row)->text(subItem));
}
double QtListView::widthTwips() const {
  QTreeWidget* tree = widget_.get();
  const int scrollBar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
  // Room is kept for the vertical scroll bar whether it shows or not, so columns fitted to this
  // width still fit once it appears. A tree 320 pixels wide with a frame of 1 and a bar of 16
  // leaves 302, or 4530 twips at 96 dpi.
  const int inside = tree->width() - 2 * tree->frameWidth() - scrollBar;
  return pixelsToTwips(std::max(inside, 0), dpi_);
}
void QtListView::autoSizeColumn(int index) { widget_->resizeColumnToContents(index); }
// Qt returns null for a row that does not exist; throwing here lets the row methods use the result
// unchecked.
QTreeWidgetItem* QtListView::itemAt(int row) const {
  QTreeWidgetItem* item = widget_->topLevelItem(row);
  if (item == nullptr) throw std::out_of_range("no such row");
  return item;
}

QtTabs::QtTabs(QTabWidget* widget) : widget_(widget) {
  // This signal comes for the user's and the code's changes alike, so selectTab needs no call to
  // the handler as the drop-down does. Selecting the tab already open runs nothing.
  QObject::connect(widget_, &QTabWidget::currentChanged, [this](int) {
    if (handler_) handler_();
  });
}
int QtTabs::selectedTab() const { return widget_->currentIndex(); }
void QtTabs::selectTab(int index) { widget_->setCurrentIndex(index); }
std::string QtTabs::tabCaption(int index) const { return fromQt(widget_->tabText(index)); }

}  // namespace profiler
