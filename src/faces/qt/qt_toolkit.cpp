#include "faces/qt/qt_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "toolkit/control_set.h"

namespace profiler {
namespace {

QString toQt(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

// The window shows line breaks as LF; the system's texts carry CR LF.
QString forDisplay(const std::string& text) {
  QString shown = toQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QFont fontFor(const FontChoice& choice) {
  QFont font;
  if (choice.family == "Courier New") {
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  } else {
    // "MS Sans Serif" is a Windows bitmap font: the nearest sans serif stands in.
    font.setFamilies({toQt(choice.family), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPointSizeF(choice.points);
  font.setBold(choice.bold);
  return font;
}

QIcon programIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(192, 0, 0));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(1, 1, 30, 30, 6, 6);
  painter.setPen(Qt::white);
  QFont font;
  font.setBold(true);
  font.setPixelSize(20);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pixmap);
}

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
      if (!selectedOnly || item->isSelected()) lines << item->data(Qt::UserRole).toString();
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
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

// Ctrl+A selects every line, Ctrl+C copies the selected ones, and the context menu offers
// "Copy" and "Copy All". The views' own Ctrl+C copies only the current line.
class CopyableLines final : public QObject {
 public:
  explicit CopyableLines(QAbstractItemView* view) : QObject(view), view_(view) {
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Copy"), view);
    auto* copyAll = new QAction(QStringLiteral("Copy All"), view);
    QObject::connect(copy, &QAction::triggered, this, [this] { copyRows(true); });
    QObject::connect(copyAll, &QAction::triggered, this, [this] { copyRows(false); });
    view->addAction(copy);
    view->addAction(copyAll);
    view->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->matches(QKeySequence::Copy)) {
        copyRows(true);
        return true;
      }
      if (key->matches(QKeySequence::SelectAll)) {
        view_->selectAll();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void copyRows(bool selectedOnly) {
    QGuiApplication::clipboard()->setText(joinLines(rowsOf(view_, selectedOnly)));
  }
  QAbstractItemView* view_;
};

// Settings lists hold "Name<TAB>Value": the values start in one column, right of the longest
// name, instead of at the next fixed tab stop.
class NameValueDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  /// Widens the name column for a line of the list; lines without a TAB leave it as it is.
  void measure(const QString& line, const QFontMetrics& metrics) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) return;
    nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(line.left(tab)));
  }
  void reset() { nameWidth_ = 0; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QString line = index.data(Qt::DisplayRole).toString();
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem name = option;
    initStyleOption(&name, index);
    name.text = line.left(tab);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &name, painter, widget);
    // The value goes where the name column ends, past a gap of two spaces.
    const int gap = name.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &name, widget);
    const QRect value = text.adjusted(nameWidth_ + gap, 0, 0, 0);
    painter->save();
    painter->setFont(name.font);
    painter->setPen(name.palette.color(
        name.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(value, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      line.mid(tab + 1));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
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

 private:
  int nameWidth_ = 0;
};

// The tab strip's look: the selected tab is white, raised and underlined in the highlight colour;
// the others are shaded and sit lower.
QString tabStyle() {
  return QStringLiteral(
      "QTabBar::tab { padding: 4px 3px; margin-right: 0px;"
      " border: 1px solid palette(mid); border-bottom: none;"
      " border-top-left-radius: 3px; border-top-right-radius: 3px;"
      " background: palette(midlight); color: palette(text); margin-top: 2px; }"
      "QTabBar::tab:!selected { background: #d4d4d4; }"
      "QTabBar::tab:selected { background: palette(base); margin-top: 0px;"
      " border-top: 2px solid palette(highlight); }");
}

// Ten captions share one row of the window's width, which has no room for scroll arrows: the
// captions' size steps down until every one shows whole.
void fitTabCaptions(QTabWidget& tabs) {
  QTabBar* bar = tabs.tabBar();
  bar->setUsesScrollButtons(false);
  bar->setExpanding(false);
  bar->setElideMode(Qt::ElideNone);
  // On the strip alone: a style sheet on the tab control would restyle every control on every
  // page, which costs each of them time when first shown.
  bar->setStyleSheet(tabStyle());
  QFont font = tabs.font();
  for (double points = 8.0; points > 5.0; points -= 0.25) {
    font.setPointSizeF(points);
    bar->setFont(font);
    if (bar->sizeHint().width() <= tabs.width()) return;
  }
}

/// A label becomes selectable, and one sized to its text sizes itself, when it first comes on
/// the screen: selectable text is a whole text document to lay out, and the hidden tabs' three
/// dozen labels would otherwise hold up the window's first appearance.
class QtLabel final : public QObject, public Label {
 public:
  QtLabel(QLabel* widget, bool autoSize) : widget_(widget), autoSize_(autoSize) {
    widget_->installEventFilter(this);
  }
  void setCaption(const std::string& text) override {
    text_ = text;
    widget_->setText(forDisplay(text));
    if (!autoSize_) return;
    if (widget_->isVisible()) {
      widget_->adjustSize();
    } else {
      sizePending_ = true;
    }
  }
  std::string caption() const override { return text_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Show) {
      widget_->setTextInteractionFlags(Qt::TextSelectableByMouse);
      if (sizePending_) {
        sizePending_ = false;
        widget_->adjustSize();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLabel* widget_;
  bool autoSize_;
  bool sizePending_ = false;
  std::string text_;
};

class QtLineEdit final : public TextBox {
 public:
  explicit QtLineEdit(QLineEdit* widget) : widget_(widget) {}
  std::string text() const override { return fromQt(widget_->text()); }
  void setText(const std::string& text) override { widget_->setText(toQt(text)); }

 private:
  QLineEdit* widget_;
};

class QtMultiLineEdit final : public TextBox {
 public:
  explicit QtMultiLineEdit(QPlainTextEdit* widget) : widget_(widget) {}
  std::string text() const override {
    QString text = widget_->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return fromQt(text);
  }
  void setText(const std::string& text) override { widget_->setPlainText(forDisplay(text)); }

 private:
  QPlainTextEdit* widget_;
};

class QtButton final : public Button {
 public:
  explicit QtButton(QPushButton* widget) : widget_(widget) {
    QObject::connect(widget_, &QPushButton::clicked, [this] {
      if (handler_) handler_();
    });
  }
  void setEnabled(bool enabled) override { widget_->setEnabled(enabled); }
  bool enabled() const override { return widget_->isEnabled(); }
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void click() override { widget_->click(); }

 private:
  QPushButton* widget_;
  Handler handler_;
};

class QtCheckBox final : public CheckBox {
 public:
  explicit QtCheckBox(QCheckBox* widget) : widget_(widget) {}
  bool checked() const override { return widget_->isChecked(); }
  void setChecked(bool checked) override { widget_->setChecked(checked); }

 private:
  QCheckBox* widget_;
};

class QtListBox final : public ListBox {
 public:
  explicit QtListBox(QListWidget* widget)
      : widget_(widget), columns_(new NameValueDelegate(widget)) {
    widget_->setItemDelegate(columns_);
  }
  void addItem(const std::string& text) override {
    items_.push_back(text);
    const QString shown = forDisplay(text);
    columns_->measure(shown, widget_->fontMetrics());
    auto* item = new QListWidgetItem(shown, widget_);
    item->setData(Qt::UserRole, toQt(text));  // copied as the report has it
    widget_->viewport()->update();
  }
  void clear() override {
    items_.clear();
    columns_->reset();
    widget_->clear();
  }
  int count() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }

 private:
  QListWidget* widget_;
  NameValueDelegate* columns_;      // owned by the widget
  std::vector<std::string> items_;  // the exact texts, as the report copies them
};

class QtComboBox final : public ComboBox {
 public:
  explicit QtComboBox(QComboBox* widget) : widget_(widget) {
    // A user's choice; choices made from code run the handler in setSelectedIndex instead.
    QObject::connect(widget_, &QComboBox::activated, [this](int) {
      if (handler_) handler_();
    });
  }
  void clear() override {
    QSignalBlocker block(widget_);
    widget_->clear();
  }
  void addItem(const std::string& text) override {
    QSignalBlocker block(widget_);
    widget_->addItem(toQt(text));
    if (widget_->count() == 1) widget_->setCurrentIndex(-1);  // no selection until one is made
  }
  int count() const override { return widget_->count(); }
  std::string item(int index) const override { return fromQt(widget_->itemText(index)); }
  int selectedIndex() const override { return widget_->currentIndex(); }
  void setSelectedIndex(int index) override {
    if (index < -1 || index >= widget_->count()) throw std::out_of_range("invalid drop-down index");
    {
      QSignalBlocker block(widget_);
      widget_->setCurrentIndex(index);
    }
    if (handler_) handler_();
  }
  void onClick(Handler handler) override { handler_ = std::move(handler); }

 private:
  QComboBox* widget_;
  Handler handler_;
};

class QtListView final : public ListView {
 public:
  QtListView(QTreeWidget* widget, double dpi) : widget_(widget), dpi_(dpi) {}
  void clearRows() override {
    widget_->clear();
    rowOfKey_.clear();
    rows_ = 0;
  }
  void clearColumns() override {
    columns_.clear();
    widget_->setColumnCount(0);
    widget_->setHeaderLabels({});
  }
  void addColumn(const ListViewColumn& column) override {
    columns_.push_back(column);
    QStringList headers;
    for (const auto& c : columns_) headers << toQt(c.header);
    widget_->setColumnCount(static_cast<int>(columns_.size()));
    widget_->setHeaderLabels(headers);
    int index = static_cast<int>(columns_.size()) - 1;
    widget_->setColumnWidth(index, twipsToPixels(column.widthTwips.value_or(1440.0), dpi_));
  }
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  ListViewColumn column(int index) const override {
    ListViewColumn c = columns_.at(static_cast<size_t>(index));
    c.widthTwips = pixelsToTwips(widget_->columnWidth(index), dpi_);
    return c;
  }
  void setView(int) override {}  // always the report view
  void setSorted(bool sorted) override { widget_->setSortingEnabled(sorted); }
  void refresh() override { widget_->viewport()->update(); }
  int addRow(const std::string& key, const std::string& text) override {
    if (!key.empty() && findRow(key)) throw std::invalid_argument("key is not unique: " + key);
    auto* item = new QTreeWidgetItem(widget_);
    item->setText(0, toQt(text));
    rowOfKey_.emplace(key, rows_++);  // an empty key is found at its first row
    return rowCount() - 1;
  }
  int rowCount() const override { return widget_->topLevelItemCount(); }
  std::optional<int> findRow(const std::string& key) const override {
    auto found = rowOfKey_.find(key);
    if (found == rowOfKey_.end()) return std::nullopt;
    return found->second;
  }
  std::string rowText(int row) const override { return fromQt(itemAt(row)->text(0)); }
  void setRowText(int row, const std::string& text) override {
    itemAt(row)->setText(0, toQt(text));
  }
  void setSubItem(int row, int subItem, const std::string& text) override {
    if (subItem < 1) throw std::out_of_range("sub-items start at 1");
    itemAt(row)->setText(subItem, toQt(text));
  }
  std::string subItem(int row, int subItem) const override {
    return fromQt(itemAt(row)->text(subItem));
  }
  /// The width the columns can fill: inside the frame, room kept for the vertical scroll bar.
  double widthTwips() const override {
    const int scrollBar =
        widget_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget_);
    const int inside = widget_->width() - 2 * widget_->frameWidth() - scrollBar;
    return pixelsToTwips(std::max(inside, 0), dpi_);
  }
  void autoSizeColumn(int index) override { widget_->resizeColumnToContents(index); }

 private:
  QTreeWidgetItem* itemAt(int row) const {
    QTreeWidgetItem* item = widget_->topLevelItem(row);
    if (item == nullptr) throw std::out_of_range("no such row");
    return item;
  }
  QTreeWidget* widget_;
  double dpi_;
  std::vector<ListViewColumn> columns_;
  // Row of each key in the order added; thousands of processes are listed one key at a time.
  std::unordered_map<std::string, int> rowOfKey_;
  int rows_ = 0;
};

class QtTabs final : public TabControl {
 public:
  explicit QtTabs(QTabWidget* widget) : widget_(widget) {
    QObject::connect(widget_, &QTabWidget::currentChanged, [this](int) {
      if (handler_) handler_();
    });
  }
  int selectedTab() const override { return widget_->currentIndex(); }
  void selectTab(int index) override { widget_->setCurrentIndex(index); }
  std::string tabCaption(int index) const override { return fromQt(widget_->tabText(index)); }
  void onClick(Handler handler) override { handler_ = std::move(handler); }

 private:
  QTabWidget* widget_;
  Handler handler_;
};

}  // namespace

struct QtToolkit::Controls {
  std::unique_ptr<QWidget> window;
  NamedControls<QWidget*> widgets;
  ControlSet set;
};

QtToolkit::QtToolkit() : controls_(std::make_unique<Controls>()) {}
QtToolkit::~QtToolkit() {
  // The wrappers refer to widgets the window owns: drop them first.
  if (controls_) {
    controls_->set.clear();
    controls_->window.reset();
  }
}

void QtToolkit::build(const FormLayout& layout) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };

  auto window = std::make_unique<QWidget>();
  window->setWindowTitle(toQt(layout.caption));
  window->setWindowIcon(programIcon());
  window->setFont(fontFor(FontChoice{}));
  // The client area holds the tab control with the same margin on every side.
  window->setFixedSize(px(2 * layout.tabLeft + layout.tabWidth),
                       px(2 * layout.tabTop + layout.tabHeight));

  auto* tabWidget = new QTabWidget(window.get());
  tabWidget->setGeometry(px(layout.tabLeft), px(layout.tabTop), px(layout.tabWidth),
                         px(layout.tabHeight));
  for (const std::string& caption : layout.tabCaptions)
    tabWidget->addTab(new QWidget, toQt(caption));
  fitTabCaptions(*tabWidget);
  std::vector<QWidget*> pages;
  for (int i = 0; i < tabWidget->count(); ++i) pages.push_back(tabWidget->widget(i));
  // Ctrl+Tab and Ctrl+Shift+Tab switch tabs wherever the focus is: the tab control's own keys
  // do not reach it from a drop-down.
  auto step = [tabWidget](int by) {
    const int count = tabWidget->count();
    if (count > 0) tabWidget->setCurrentIndex((tabWidget->currentIndex() + by + count) % count);
  };
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), window.get());
  QObject::connect(next, &QShortcut::activated, tabWidget, [step] { step(1); });
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
    auto* previous = new QShortcut(keys, window.get());
    QObject::connect(previous, &QShortcut::activated, tabWidget, [step] { step(-1); });
  }
  // Positions are given inside the tab control, tab strip included; pages start below the strip.
  const int stripHeight = tabWidget->tabBar()->sizeHint().height();

  for (const ControlLayout& control : layout.controls) {
    QWidget* page = pages.at(static_cast<size_t>(control.tab));
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::Label: {
        auto* label = new QLabel(page);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(control.multiLine);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        widget = label;
        auto wrapper = std::make_unique<QtLabel>(label, control.autoSize);
        wrapper->setCaption(control.text);
        controls_->set.add(control.name, std::move(wrapper));
        break;
      }
      case ControlKind::TextBox:
        if (control.multiLine) {
          auto* edit = new QPlainTextEdit(page);
          edit->setLineWrapMode(QPlainTextEdit::NoWrap);
          edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
          edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
          edit->setTabChangesFocus(true);
          widget = edit;
          controls_->set.add(control.name, std::make_unique<QtMultiLineEdit>(edit));
        } else {
          auto* edit = new QLineEdit(page);
          widget = edit;
          controls_->set.add(control.name, std::make_unique<QtLineEdit>(edit));
        }
        break;
      case ControlKind::Button: {
        auto* button = new QPushButton(toQt(control.text), page);
        widget = button;
        controls_->set.add(control.name, std::make_unique<QtButton>(button));
        break;
      }
      case ControlKind::CheckBox: {
        auto* box = new QCheckBox(toQt(control.text), page);
        box->setChecked(false);
        widget = box;
        controls_->set.add(control.name, std::make_unique<QtCheckBox>(box));
        break;
      }
      case ControlKind::ListBox: {
        auto* list = new QListWidget(page);
        new CopyableLines(list);
        widget = list;
        controls_->set.add(control.name, std::make_unique<QtListBox>(list));
        break;
      }
      case ControlKind::ComboBox: {
        auto* combo = new QComboBox(page);
        combo->setEditable(false);
        widget = combo;
        auto wrapper = std::make_unique<QtComboBox>(combo);
        for (const std::string& item : control.items) wrapper->addItem(item);
        controls_->set.add(control.name, std::move(wrapper));
        break;
      }
      case ControlKind::ListView: {
        auto* tree = new QTreeWidget(page);
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setColumnCount(0);
        tree->header()->setStretchLastSection(false);
        new CopyableLines(tree);
        widget = tree;
        controls_->set.add(control.name, std::make_unique<QtListView>(tree, dpi));
        break;
      }
    }
    widget->setObjectName(toQt(control.name));
    // A control in the window's own font inherits it: setting the same font on each costs time.
    const FontChoice windowFont;
    if (control.font.family != windowFont.family || control.font.points != windowFont.points ||
        control.font.bold != windowFont.bold) {
      widget->setFont(fontFor(control.font));
    }
    QPalette palette = widget->palette();
    if (control.foreground) {
      QColor colour(control.foreground->red, control.foreground->green, control.foreground->blue);
      palette.setColor(QPalette::WindowText, colour);
      palette.setColor(QPalette::Text, colour);
    }
    if (control.background) {
      palette.setColor(QPalette::Base, QColor(control.background->red, control.background->green,
                                              control.background->blue));
    }
    widget->setPalette(palette);
    const int left = px(control.left) - 2;
    const int top = px(control.top) - stripHeight - 2;
    if (control.kind == ControlKind::Label && control.autoSize) {
      widget->move(left, top);  // sized by its caption (QtLabel)
    } else {
      widget->setGeometry(left, top, px(control.width), px(control.height));
    }
    controls_->widgets.add(control.name, widget);
  }

  tabWidget->setCurrentIndex(layout.selectedTab);
  controls_->set.setTabs(std::make_unique<QtTabs>(tabWidget));
  controls_->window = std::move(window);
}

void QtToolkit::setWindowCaption(const std::string& caption) {
  window().setWindowTitle(toQt(caption));
}
std::string QtToolkit::windowCaption() const { return fromQt(controls_->window->windowTitle()); }

ControlSet& QtToolkit::controls() { return controls_->set; }

QWidget& QtToolkit::window() {
  if (!controls_->window) throw std::logic_error("the window is not built");
  return *controls_->window;
}

QWidget& QtToolkit::widget(std::string_view name) { return *controls_->widgets.find(name); }

void QtToolkit::messageBox(const MessageBoxRequest& request) {
  QMessageBox box(controls_->window.get());
  box.setWindowTitle(toQt(request.title));
  box.setText(forDisplay(request.text));
  box.setTextFormat(Qt::PlainText);
  box.setStandardButtons(QMessageBox::Ok);
  switch (request.icon) {
    case MessageIcon::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  box.exec();
}

}  // namespace profiler
