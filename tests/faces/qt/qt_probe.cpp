// The toolkit contract on the Qt window, offscreen: read back from the widgets, driven with the
// keys and clicks QTest sends as a user's.

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/form_layout.h"
#include "faces/qt/qt_toolkit.h"
#include "toolkit/face_probe.h"
#include "toolkit/toolkit_contract.h"

namespace profiler::test {
namespace {

// Text crosses between Qt and the contract as UTF-8 both ways, so a non-ASCII caption compares
// equal byte for byte with the contract's std::string.
std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }
QString toQt(const std::string& text) { return QString::fromUtf8(text.data(), text.size()); }

// Information and question icons fall into the default and read as None; whether a box asks
// something is found from its buttons in closeMessageBox.
MessageIcon iconOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical:
      return MessageIcon::Critical;
    case QMessageBox::Warning:
      return MessageIcon::Exclamation;
    default:
      return MessageIcon::None;
  }
}

// The rightmost inked column of a row of the list, -1 when the row is blank.
int rightmostInk(const QImage& image, const QRect& row, QColor background) {
  // Columns are scanned from the right, so the first inked pixel met is the answer. The start is
  // clamped to the image because an item's rectangle can be wider than the grabbed viewport.
  for (int x = std::min(row.right(), image.width() - 1); x >= row.left(); --x) {
    for (int y = row.top(); y <= row.bottom() && y < image.height(); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      // The three channel differences are summed, 765 at most, and must pass 200, so faint
      // antialiasing is not taken for ink. On white, a pixel of 200, 200, 200 differs by 3 * 55 =
      // 165 and is skipped; black differs by 765 and counts.
      if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
              std::abs(pixel.blue() - background.blue()) >
          200)
        return x;
    }
  }
  return -1;
}

// Holds one shown window for its whole life. Actions go in as QTest events, or as direct widget
// calls where no gesture is needed, and results are read from the widgets themselves. Message
// boxes are handled aside by a timer, which fills messages_ while the call that opened the box is
// still waiting.
class QtProbe final : public FaceProbe {
 public:
  // The widgets must be built before anything looks them up by name, and the window is made active
  // because keyboard focus, which focused() and press(Key) rely on, belongs to the active window.
  QtProbe() {
    toolkit_.build(form1Layout());
    toolkit_.window().show();
    QApplication::setActiveWindow(&toolkit_.window());
    // A message box waits in its own event loop for a user: this one reads it and closes it.
    QObject::connect(&closer_, &QTimer::timeout, [this] { closeMessageBox(); });
    // Every 5 ms the timer looks for an open box. Timers also fire inside the box's own event
    // loop, which is what lets a blocked call return.
    closer_.start(5);
  }

  Toolkit& toolkit() override { return toolkit_; }
  // Holds each box since construction, oldest first; nothing clears it between calls.
  std::vector<MessageBoxRequest> messages() override { return messages_; }
  // Set this before the action that raises the question: the answer is read when the timer finds
  // the box, and it stays in force for later ones. Until it is set, questions get No.
  void answerQuestions(bool yes) override { answerYes_ = yes; }
  bool settle(const std::function<bool()>& condition) override {
    // Waits up to 500 * 10 ms, about five seconds, with events running. The condition is called
    // again for the result, so it must bear repeated calls.
    for (int i = 0; i < 500 && !condition(); ++i) QTest::qWait(10);
    return condition();
  }

  std::string windowTitle() override { return fromQt(toolkit_.window().windowTitle()); }
  std::vector<std::string> tabCaptions() override {
    std::vector<std::string> captions;
    for (int i = 0; i < tabs().count(); ++i) captions.push_back(fromQt(tabs().tabText(i)));
    return captions;
  }
  int shownTab() override { return tabs().currentIndex(); }
  std::string shownText(std::string_view control) override {
    QWidget& widget = toolkit_.widget(control);
    // QLabel treats an ampersand as an access key mark only when it has a buddy. Without one the
    // mark would be drawn as text, so it is left in what is returned.
    if (auto* label = qobject_cast<QLabel*>(&widget))
      return label->buddy() != nullptr ? withoutAccessKeyMark(fromQt(label->text()))
                                       : fromQt(label->text());
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) return fromQt(line->text());
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) return fromQt(edit->toPlainText());
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
      return withoutAccessKeyMark(fromQt(button->text()));
    throw std::invalid_argument("no text shown by " + std::string(control));
  }
  std::vector<std::string> shownRows(std::string_view control) override {
    QWidget& widget = toolkit_.widget(control);
    std::vector<std::string> rows;
    if (auto* list = qobject_cast<QListWidget*>(&widget)) {
      for (int i = 0; i < list->count(); ++i) rows.push_back(fromQt(list->item(i)->text()));
    } else if (auto* tree = qobject_cast<QTreeWidget*>(&widget)) {
      for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        // The cells of a row are joined with tabs in column order: "CPU" and "8 cores" become
        // "CPU\t8 cores".
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c) cells << tree->topLevelItem(row)->text(c);
        rows.push_back(fromQt(cells.join('\t')));
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
      for (int i = 0; i < combo->count(); ++i) rows.push_back(fromQt(combo->itemText(i)));
    }
    // A control that is not a list, tree or drop-down gives no rows instead of an error, unlike
    // shownText, which throws.
    return rows;
  }
  // Gives -1 when nothing is chosen, as Qt does. The control must be a drop-down, as the cast is
  // not checked.
  int shownChoice(std::string_view control) override {
    return qobject_cast<QComboBox*>(&toolkit_.widget(control))->currentIndex();
  }
  bool enabled(std::string_view control) override { return toolkit_.widget(control).isEnabled(); }
  bool checked(std::string_view control) override {
    return qobject_cast<QCheckBox*>(&toolkit_.widget(control))->isChecked();
  }
  double shownColumnTwips(std::string_view listView, int column) override {
    return pixelsToTwips(tree(listView).columnWidth(column), dpi());
  }
  double textTwips(std::string_view control, const std::string& text) override {
    // Measured in the control's own font, so the result can be compared with that control's
    // widthTwips or a column's width.
    const QWidget& widget = toolkit_.widget(control);
    return pixelsToTwips(widget.fontMetrics().horizontalAdvance(toQt(text)), dpi());
  }

  void type(std::string_view textBox, const std::string& text) override {
    QWidget& widget = toolkit_.widget(textBox);
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) line->clear();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) edit->clear();
    // Each line break is typed as the Return key: "a\nb" sends a, Return, b. Empty text splits
    // into one empty line, so the box is just cleared.
    const QStringList lines = toQt(text).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(&widget, Qt::Key_Return);
      QTest::keyClicks(&widget, lines[i]);
    }
  }
  void press(std::string_view button) override {
    QTest::mouseClick(&toolkit_.widget(button), Qt::LeftButton);
  }
  void chooseTab(int index) override {
    QTabBar* bar = tabs().tabBar();
    // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the tab
    // widget around it.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }

  bool shown(std::string_view control) override { return toolkit_.widget(control).isVisible(); }
  double widthTwips(std::string_view control) override {
    return pixelsToTwips(toolkit_.widget(control).width(), dpi());
  }
  std::vector<int> inkEnds(std::string_view control) override {
    auto* list = qobject_cast<QListWidget*>(&toolkit_.widget(control));
    // Pending layout and paint events run first, so that the item rectangles match the picture.
    // Both use the viewport's coordinates; a row below its visible part has no pixels there and
    // gives -1.
    QCoreApplication::processEvents();
    const QImage image = list->viewport()->grab().toImage();
    const QColor background = list->palette().color(QPalette::Base);
    std::vector<int> ends;
    for (int row = 0; row < list->count(); ++row)
      ends.push_back(rightmostInk(image, list->visualItemRect(list->item(row)), background));
    return ends;
  }
  ScrollBars scrollBars(std::string_view listView) override {
    QTreeWidget& view = tree(listView);
    // Every pending layout runs now, so that what is read is the settled view.
    view.doItemsLayout();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The sideways answer is also true when the columns together are wider than the viewport, even
    // if no bar is visible.
    return {view.verticalScrollBar()->isVisible(),
            view.horizontalScrollBar()->isVisible() ||
                view.header()->length() > view.viewport()->width()};
  }

  Size outerTwips() override {
    // The frame's geometry, unlike the widget's size, counts the title bar and borders the window
    // system adds.
    const QRect frame = toolkit_.window().frameGeometry();
    return {pixelsToTwips(frame.width(), dpi()), pixelsToTwips(frame.height(), dpi())};
  }
  bool wholeInsideItsPage(std::string_view control) override {
    QWidget& widget = toolkit_.widget(control);
    // The page of the tab control (QStackedWidget), the tab control's area below the strip.
    QWidget* page = widget.parentWidget();
    QWidget* stack = page != nullptr ? page->parentWidget() : nullptr;
    if (stack == nullptr) return false;
    // The control's geometry is relative to its page, so the page's position is added before
    // comparing with the stack: a control at x 10 on a page at x 2 lies at 12. This holds for
    // direct children of a page; a control with no grandparent widget gives false.
    const QRect inStack = widget.geometry().translated(page->pos());
    return stack->rect().contains(inStack);
  }

  void focus(std::string_view control) override { toolkit_.widget(control).setFocus(); }
  std::string focused() override {
    QWidget* widget = QApplication::focusWidget();
    return widget != nullptr ? fromQt(widget->objectName()) : std::string();
  }
  void press(Key key) override {
    // Keys go where a user's would, to the focused widget; the window stands in when nothing has
    // the focus, as QTest needs a target.
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = &toolkit_.window();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    switch (key) {
      case Key::Tab:
        return QTest::keyClick(target, Qt::Key_Tab);
      case Key::ShiftTab:
        // Qt reports Shift+Tab as its own key, Backtab, with Shift still held; a plain Tab with
        // Shift would not be the event a real keyboard gives.
        return QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
      case Key::CtrlTab:
        return QTest::keyClick(target, Qt::Key_Tab, ctrl);
      case Key::CtrlShiftTab:
        return QTest::keyClick(target, Qt::Key_Backtab, ctrl | Qt::ShiftModifier);
      case Key::Space:
        return QTest::keyClick(target, Qt::Key_Space);
      case Key::CtrlA:
        return QTest::keyClick(target, Qt::Key_A, ctrl);
      case Key::CtrlC:
        return QTest::keyClick(target, Qt::Key_C, ctrl);
    }
  }

  void pressWithAlt(char letter) override {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = &toolkit_.window();
    QTest::keyClick(target, letter, Qt::AltModifier);
  }

  // What AT-SPI hands a screen reader: the widget's accessible name; for a drop-down, whose name
  // on Linux is its chosen item, the name of the label it is labelled by.
  std::string accessibleName(std::string_view control) override {
    QWidget& widget = toolkit_.widget(control);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    if (face == nullptr) throw std::runtime_error("no accessible interface");
    if (qobject_cast<QComboBox*>(&widget) == nullptr) return fromQt(face->text(QAccessible::Name));
    const auto labels = face->relations(QAccessible::Label);
    // Exactly one label is expected. Any other number returns text such as "<0 labels>", which
    // shows the count where the name is compared.
    if (labels.size() != 1) return "<" + std::to_string(labels.size()) + " labels>";
    return fromQt(labels.front().first->text(QAccessible::Name));
  }

  std::string clipboard() override { return fromQt(QGuiApplication::clipboard()->text()); }
  void clearClipboard() override { QGuiApplication::clipboard()->clear(); }
  void selectOnly(std::string_view control, int row) override {
    auto* view = qobject_cast<QAbstractItemView*>(&toolkit_.widget(control));
    // The select call below only adds to the selection, so the old one is cleared first. Rows
    // takes in all the columns of a tree's row.
    view->clearSelection();
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  void copyFromMenu(std::string_view control, bool all) override {
    QWidget& widget = toolkit_.widget(control);
    // Under this policy Qt builds the context menu from the widget's own actions, so triggering
    // one of them does what choosing its entry would, without opening a menu.
    if (widget.contextMenuPolicy() != Qt::ActionsContextMenu)
      throw std::runtime_error("the control has no menu of its actions");
    const QString caption = all ? QStringLiteral("Copy All") : QStringLiteral("Copy");
    for (QAction* action : widget.actions()) {
      if (action->text() == caption) return action->trigger();
    }
    throw std::runtime_error("no menu entry " + fromQt(caption));
  }
  std::string lineBreak() override { return "\n"; }

 private:
  // Takes the tab widget found under the window, which must exist, so this is valid only after
  // build().
  QTabWidget& tabs() { return *toolkit_.window().findChild<QTabWidget*>(); }
  QTreeWidget& tree(std::string_view name) {
    return *qobject_cast<QTreeWidget*>(&toolkit_.widget(name));
  }
  static double dpi() { return QGuiApplication::primaryScreen()->logicalDotsPerInch(); }
  // Ticks with no message box open do nothing. The box is recorded before it is closed, since
  // closing ends its event loop and lets its owner go on. A Yes button marks a question, which is
  // answered by a click on a real button; other boxes are simply ended with Ok.
  void closeMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    const bool question = box->button(QMessageBox::Yes) != nullptr;
    messages_.push_back(
        {fromQt(box->text()), fromQt(box->windowTitle()), iconOf(box->icon()), question});
    if (!question) {
      box->done(QMessageBox::Ok);
    } else {
      box->button(answerYes_ ? QMessageBox::Yes : QMessageBox::No)->click();
    }
  }

  // Members are destroyed in reverse order, so the timer is gone before the window it watches for.
  QtToolkit toolkit_;
  QTimer closer_;
  bool answerYes_ = false;
  std::vector<MessageBoxRequest> messages_;
};

// The variable exists for its initializer, which registers the contract's tests for this probe
// during static initialization.
const bool registered = registerToolkitContractFor<QtProbe>(
    "Qt", kReachScreen | kReachKeyboard | kReachClipboard | kReachAssistive);

}  // namespace
}  // namespace profiler::test
