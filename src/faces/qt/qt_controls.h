#pragma once
// The toolkit's controls on Qt widgets. A wrapper exists from the window's build; its widget
// from the time its page is made (lazy_page.h), which any call on the wrapper brings about.

#include <QFont>
#include <QObject>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "faces/qt/lazy_page.h"
#include "toolkit/toolkit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace profiler {

class NameValueDelegate;

/// A label sized to its text sizes itself when it first comes on the screen, and a label becomes
/// selectable once it has been painted: selectable text is a whole text document to build and lay
/// out, which would hold up the window's first paint.
class QtLabel final : public QObject, public Label {
 public:
  /// `accessKey` is shown underlined in the caption; a `selectable` label is reached by Tab
  /// while it has a text, and its text is selected with the keyboard too.
  QtLabel(LazyPage& page, const ControlLayout& layout)
      : widget_(page),
        autoSize_(layout.autoSize),
        maxWidthTwips_(layout.maxWidth),
        accessKey_(layout.accessKey),
        keyboard_(layout.selectable),
        status_(layout.status) {}
  void attach(QLabel* widget);
  void setCaption(const std::string& text) override;
  std::string caption() const override { return text_; }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyInteraction(QLabel& label);
  void fitText(QLabel& label);
  static constexpr int kPageMargin = 4;  // pixels kept free at the page's right edge
  PageWidget<QLabel> widget_;
  std::optional<QFont> layoutFont_;  // the layout's font, before any fitting
  bool autoSize_;
  int maxWidthTwips_;
  char accessKey_;
  bool keyboard_;
  bool status_;
  bool sizePending_ = false;
  bool selectable_ = false;
  std::string text_;
};

class QtLineEdit final : public TextBox {
 public:
  explicit QtLineEdit(LazyPage& page) : widget_(page) {}
  void attach(QLineEdit* widget) { widget_.set(widget); }
  std::string text() const override;
  void setText(const std::string& text) override;

 private:
  PageWidget<QLineEdit> widget_;
};

class QtMultiLineEdit final : public TextBox {
 public:
  explicit QtMultiLineEdit(LazyPage& page) : widget_(page) {}
  void attach(QPlainTextEdit* widget) { widget_.set(widget); }
  std::string text() const override;
  void setText(const std::string& text) override;

 private:
  PageWidget<QPlainTextEdit> widget_;
};

class QtButton final : public Button {
 public:
  explicit QtButton(LazyPage& page) : widget_(page) {}
  void attach(QPushButton* widget);
  void setEnabled(bool enabled) override;
  bool enabled() const override;
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void click() override;

 private:
  PageWidget<QPushButton> widget_;
  Handler handler_;
};

class QtCheckBox final : public CheckBox {
 public:
  explicit QtCheckBox(LazyPage& page) : widget_(page) {}
  void attach(QCheckBox* widget) { widget_.set(widget); }
  bool checked() const override;
  void setChecked(bool checked) override;

 private:
  PageWidget<QCheckBox> widget_;
};

class QtListBox final : public ListBox {
 public:
  /// `wrap`: an item wider than the list goes on over more lines (ControlLayout::wrapItems).
  QtListBox(LazyPage& page, bool wrap) : widget_(page), wrap_(wrap) {}
  void attach(QListWidget* widget);
  void addItem(const std::string& text) override;
  void addDetailedItem(const std::string& text, const std::string& detail) override;
  void clear() override;
  int count() const override;
  std::string item(int index) const override;
  std::string itemDetail(int index) const override;

 private:
  PageWidget<QListWidget> widget_;
  bool wrap_ = false;
  NameValueDelegate* columns_ = nullptr;  // owned by the widget
  std::vector<std::string> items_;        // the exact texts, as the report copies them
  std::vector<std::string> details_;
};

class QtComboBox final : public ComboBox {
 public:
  explicit QtComboBox(LazyPage& page) : widget_(page) {}
  void attach(QComboBox* widget);
  void clear() override;
  void addItem(const std::string& text) override;
  int count() const override;
  std::string item(int index) const override;
  int selectedIndex() const override;
  void setSelectedIndex(int index) override;
  void onClick(Handler handler) override { handler_ = std::move(handler); }

 private:
  PageWidget<QComboBox> widget_;
  Handler handler_;
};

class QtListView final : public ListView {
 public:
  QtListView(LazyPage& page, double dpi) : widget_(page), dpi_(dpi) {}
  void attach(QTreeWidget* widget) { widget_.set(widget); }
  void clearRows() override;
  void clearColumns() override;
  void addColumn(const ListViewColumn& column) override;
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  ListViewColumn column(int index) const override;
  void setView(int) override {}  // always the report view
  void setSorted(bool sorted) override;
  void refresh() override;
  int addRow(const std::string& key, const std::string& text) override;
  int rowCount() const override;
  std::optional<int> findRow(const std::string& key) const override;
  std::string rowText(int row) const override;
  void setRowText(int row, const std::string& text) override;
  void setSubItem(int row, int subItem, const std::string& text) override;
  std::string subItem(int row, int subItem) const override;
  /// The width the columns can fill: inside the frame, room kept for the vertical scroll bar.
  double widthTwips() const override;
  void autoSizeColumn(int index) override;

 private:
  QTreeWidgetItem* itemAt(int row) const;
  PageWidget<QTreeWidget> widget_;
  double dpi_;
  std::vector<ListViewColumn> columns_;
  // Row of each key in the order added; thousands of processes are listed one key at a time.
  std::unordered_map<std::string, int> rowOfKey_;
  int rows_ = 0;
};

/// The tab control is made with the window; its pages' controls are not (lazy_page.h).
class QtTabs final : public TabControl {
 public:
  explicit QtTabs(QTabWidget* widget);
  int selectedTab() const override;
  void selectTab(int index) override;
  std::string tabCaption(int index) const override;
  void onClick(Handler handler) override { handler_ = std::move(handler); }

 private:
  QTabWidget* widget_;
  Handler handler_;
};

}  // namespace profiler
