/*
 * Keeps a window's controls as plain objects with no screen behind them, so that the program can
 * be driven and read back in memory. build() turns each entry of the layout table into an object,
 * files it by name in the control set and notes its tab, which focus() needs later. Handlers run
 * inside the call that raises them, on the caller's thread, so their effects are there when the
 * call returns. Message boxes are recorded and reported, and wait for nobody.
 */
#include "toolkit/memory_toolkit.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace profiler {
namespace {

class MemoryLabel final : public Label {
 public:
  explicit MemoryLabel(std::string text) : text_(std::move(text)) {}
  void setCaption(const std::string& text) override { text_ = text; }
  std::string caption() const override { return text_; }

 private:
  std::string text_;
};

class MemoryTextBox final : public TextBox {
 public:
  explicit MemoryTextBox(std::string text) : text_(std::move(text)) {}
  std::string text() const override { return text_; }
  void setText(const std::string& text) override { text_ = text; }

 private:
  std::string text_;
};

class MemoryButton final : public Button {
 public:
  void setEnabled(bool enabled) override { enabled_ = enabled; }
  bool enabled() const override { return enabled_; }
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void click() override {
    // An empty std::function throws when called, so a button without a handler has to be told
    // apart here.
    if (enabled_ && handler_) handler_();
  }

 private:
  bool enabled_ = true;
  Handler handler_;
};

class MemoryCheckBox final : public CheckBox {
 public:
  bool checked() const override { return checked_; }
  void setChecked(bool checked) override { checked_ = checked; }

 private:
  bool checked_ = false;
};

class MemoryListBox final : public ListBox {
 public:
  // An empty detail is stored for a plain item too, so that items_ and details_ stay the same
  // length and one index serves both.
  void addItem(const std::string& text) override { addDetailedItem(text, {}); }
  void addDetailedItem(const std::string& text, const std::string& detail) override {
    items_.push_back(text);
    details_.push_back(detail);
  }
  void clear() override {
    items_.clear();
    details_.clear();
  }
  int count() const override { return static_cast<int>(items_.size()); }
  // A negative index becomes a huge size_t in the cast, so at() throws std::out_of_range for it as
  // it does for an index past the end.
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }
  std::string itemDetail(int index) const override {
    return details_.at(static_cast<size_t>(index));
  }

 private:
  std::vector<std::string> items_;
  std::vector<std::string> details_;
};

class MemoryComboBox final : public ComboBox {
 public:
  explicit MemoryComboBox(std::vector<std::string> items) : items_(std::move(items)) {}
  void clear() override {
    items_.clear();
    // The old index would point into items that are gone. The handler is not run for this change.
    selected_ = -1;
  }
  void addItem(const std::string& text) override { items_.push_back(text); }
  int count() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }
  int selectedIndex() const override { return selected_; }
  void setSelectedIndex(int index) override {
    // With three items, -1 to 2 is accepted; -1 takes the selection away.
    if (index < -1 || index >= count()) throw std::out_of_range("invalid drop-down index");
    selected_ = index;
    if (handler_) handler_();
  }
  void onClick(Handler handler) override { handler_ = std::move(handler); }

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
  Handler handler_;
};

class MemoryListView final : public ListView {
 public:
  explicit MemoryListView(double width) : width_(width) {}
  void clearRows() override {
    rows_.clear();
    // Goes with rows_: keys left behind would make findRow() give rows that no longer exist and
    // addRow() refuse their keys as duplicates.
    rowOfKey_.clear();
  }
  void clearColumns() override { columns_.clear(); }
  void addColumn(const ListViewColumn& column) override {
    ListViewColumn added = column;
    // Filled in on the copy, so that column() gives a width even where the caller left it open.
    if (!added.widthTwips) added.widthTwips = kDefaultColumnWidth;
    columns_.push_back(added);
  }
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  ListViewColumn column(int index) const override {
    return columns_.at(static_cast<size_t>(index));
  }
  void setView(int view) override { view_ = view; }
  void setSorted(bool sorted) override { sorted_ = sorted; }
  void refresh() override {}
  int addRow(const std::string& key, const std::string& text) override {
    // Tests whether a row was found, not its index, so a key held by row 0 counts as taken. The
    // check precedes any change: a refused row leaves the list as it was.
    if (!key.empty() && findRow(key)) throw std::invalid_argument("key is not unique: " + key);
    // Each row starts with one cell, which is why rowText() and setRowText() may use cells[0]
    // without a check.
    rows_.push_back(Row{key, {text}});
    rowOfKey_.emplace(key, rowCount() - 1);  // an empty key is found at its first row
    return rowCount() - 1;
  }
  int rowCount() const override { return static_cast<int>(rows_.size()); }
  std::optional<int> findRow(const std::string& key) const override {
    auto found = rowOfKey_.find(key);
    if (found == rowOfKey_.end()) return std::nullopt;
    return found->second;
  }
  std::string rowText(int row) const override {
    return rows_.at(static_cast<size_t>(row)).cells[0];
  }
  void setRowText(int row, const std::string& text) override {
    rows_.at(static_cast<size_t>(row)).cells[0] = text;
  }
  void setSubItem(int row, int subItem, const std::string& text) override {
    // Cell 0 is the row's own text and is changed through setRowText().
    if (subItem < 1) throw std::out_of_range("sub-items start at 1");
    auto& cells = rows_.at(static_cast<size_t>(row)).cells;
    // Cells are made on demand: setting sub-item 3 of a row that has just its text grows it to
    // four cells, with 1 and 2 empty.
    if (cells.size() <= static_cast<size_t>(subItem))
      cells.resize(static_cast<size_t>(subItem) + 1);
    cells[static_cast<size_t>(subItem)] = text;
  }
  std::string subItem(int row, int subItem) const override {
    const auto& cells = rows_.at(static_cast<size_t>(row)).cells;
    // A sub-item that was not set reads as empty, while a row that does not exist throws.
    return static_cast<size_t>(subItem) < cells.size() ? cells[static_cast<size_t>(subItem)] : "";
  }
  double widthTwips() const override { return width_; }
  void autoSizeColumn(int index) override {
    // Without fonts, a character counts as 120 twips (8-point text at 96 DPI) plus a margin.
    auto& column = columns_.at(static_cast<size_t>(index));
    // Starts from the header, so a list without rows still gets a width. With a 4-character header
    // and a longest entry of 10, the result is 10 * 120 + 180 = 1380 twips.
    size_t widest = column.header.size();
    for (const auto& row : rows_) {
      // Rows may hold fewer cells than there are columns.
      if (static_cast<size_t>(index) < row.cells.size()) {
        widest = std::max(widest, row.cells[static_cast<size_t>(index)].size());
      }
    }
    column.widthTwips = static_cast<double>(widest) * 120.0 + 180.0;
  }

 private:
  static constexpr double kDefaultColumnWidth = 1440.0;
  struct Row {
    std::string key;
    std::vector<std::string> cells;
  };
  double width_;
  std::vector<ListViewColumn> columns_;
  std::vector<Row> rows_;
  // Thousands of processes are listed row by row, each key checked for uniqueness.
  std::unordered_map<std::string, int> rowOfKey_;
  int view_ = 0;
  bool sorted_ = false;
};

class MemoryTabs final : public TabControl {
 public:
  MemoryTabs(std::vector<std::string> captions, int selected)
      : captions_(std::move(captions)), selected_(selected) {}
  int selectedTab() const override { return selected_; }
  void selectTab(int index) override {
    if (index < 0 || index >= static_cast<int>(captions_.size())) throw std::out_of_range("tab");
    // Turning to the tab already shown raises no click, unlike the drop-down, which runs its
    // handler each time.
    if (index == selected_) return;
    selected_ = index;
    if (handler_) handler_();
  }
  std::string tabCaption(int index) const override {
    return captions_.at(static_cast<size_t>(index));
  }
  void onClick(Handler handler) override { handler_ = std::move(handler); }

 private:
  std::vector<std::string> captions_;
  int selected_;
  Handler handler_;
};

}  // namespace

MemoryToolkit::MemoryToolkit(MessageObserver observer) : observer_(std::move(observer)) {}
MemoryToolkit::~MemoryToolkit() = default;

// Button and check box texts are not kept, since their interfaces offer no way to read them.
void MemoryToolkit::build(const FormLayout& layout) {
  caption_ = layout.caption;
  controls_.setTabs(std::make_unique<MemoryTabs>(layout.tabCaptions, layout.selectedTab));
  for (const ControlLayout& control : layout.controls) {
    switch (control.kind) {
      case ControlKind::Label:
        controls_.add(control.name, std::make_unique<MemoryLabel>(control.text));
        break;
      case ControlKind::TextBox:
        controls_.add(control.name, std::make_unique<MemoryTextBox>(control.text));
        break;
      case ControlKind::Button:
        controls_.add(control.name, std::make_unique<MemoryButton>());
        break;
      case ControlKind::CheckBox:
        controls_.add(control.name, std::make_unique<MemoryCheckBox>());
        break;
      case ControlKind::ListBox:
        controls_.add(control.name, std::make_unique<MemoryListBox>());
        break;
      case ControlKind::ComboBox:
        controls_.add(control.name, std::make_unique<MemoryComboBox>(control.items));
        break;
      case ControlKind::ListView:
        controls_.add(control.name, std::make_unique<MemoryListView>(control.width));
        break;
    }
    tabOf_[control.name] = control.tab;
  }
  // Set directly, not through focus(), so that building turns no tab.
  focused_ = layout.firstFocus;
}

void MemoryToolkit::focus(std::string_view name) {
  auto it = tabOf_.find(std::string(name));
  if (it == tabOf_.end()) throw std::invalid_argument("no control is named " + std::string(name));
  // The tab's click handler may run in here; until it returns, focused() still names the previous
  // control.
  controls_.tabs().selectTab(it->second);
  focused_ = name;
}

void MemoryToolkit::messageBox(const MessageBoxRequest& request) {
  // Recorded first, so an observer that looks at messages() finds the request there.
  messages_.push_back(request);
  if (observer_) observer_(request);
}

bool MemoryToolkit::askYesNo(const MessageBoxRequest& request) {
  MessageBoxRequest asked = request;
  // Marked on a copy, so that the record shows a question whatever the caller had set.
  asked.yesNo = true;
  messageBox(asked);
  // Read after the observer has run, so an observer may still decide the answer through
  // setAnswer().
  return answer_;
}

// onLongWait is not run here; a subclass that wants the long-wait path has to call it before
// handing over to this wait.
bool MemoryToolkit::await(Completion& done, std::chrono::milliseconds /*patience*/,
                          const Handler& /*onLongWait*/) {
  done.wait();
  return true;
}

}  // namespace profiler
