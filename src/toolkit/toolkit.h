#pragma once
// The window toolkit as the system uses it: the controls of one window, built from the layout
// table, and message boxes. Realized by the Qt, Win32 and in-memory toolkits.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/completion.h"
#include "toolkit/layout.h"

namespace profiler {

using Handler = std::function<void()>;

class Label {
 public:
  virtual ~Label() = default;
  virtual void setCaption(const std::string& text) = 0;
  virtual std::string caption() const = 0;
};

class TextBox {
 public:
  virtual ~TextBox() = default;
  /// The text as typed; lines of a multi-line box are joined by CR LF.
  virtual std::string text() const = 0;
  virtual void setText(const std::string& text) = 0;
};

class Button {
 public:
  virtual ~Button() = default;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool enabled() const = 0;
  virtual void onClick(Handler handler) = 0;
  /// Presses the button as a user would: a disabled button raises no click.
  virtual void click() = 0;
};

/// A box the user ticks on or off (the text beside it is the layout's); unchecked when built.
class CheckBox {
 public:
  virtual ~CheckBox() = default;
  virtual bool checked() const = 0;
  /// Changes the state as a user's click would.
  virtual void setChecked(bool checked) = 0;
};

class ListBox {
 public:
  virtual ~ListBox() = default;
  virtual void addItem(const std::string& text) = 0;
  /// An item shown as `text` that stands for a longer `detail`: the item's tooltip, and what
  /// copying it gives.
  virtual void addDetailedItem(const std::string& text, const std::string& detail) = 0;
  virtual void clear() = 0;
  virtual int count() const = 0;
  virtual std::string item(int index) const = 0;
  /// The detail an item was added with; empty for a plain item.
  virtual std::string itemDetail(int index) const = 0;
};

class ComboBox {
 public:
  virtual ~ComboBox() = default;
  virtual void clear() = 0;
  virtual void addItem(const std::string& text) = 0;
  virtual int count() const = 0;
  virtual std::string item(int index) const = 0;
  /// -1 when nothing is selected.
  virtual int selectedIndex() const = 0;
  /// Selects the item and runs the click handler before returning, every time, also when the
  /// index does not change.
  virtual void setSelectedIndex(int index) = 0;
  virtual void onClick(Handler handler) = 0;
};

struct ListViewColumn {
  std::string key;
  std::string header;
  std::optional<double> widthTwips;
};

class ListView {
 public:
  virtual ~ListView() = default;
  virtual void clearRows() = 0;
  virtual void clearColumns() = 0;
  virtual void addColumn(const ListViewColumn& column) = 0;
  virtual int columnCount() const = 0;
  virtual ListViewColumn column(int index) const = 0;
  /// 3 is the report (details) view.
  virtual void setView(int view) = 0;
  virtual void setSorted(bool sorted) = 0;
  virtual void refresh() = 0;
  /// Adds a row at the end and returns its index.
  virtual int addRow(const std::string& key, const std::string& text) = 0;
  virtual int rowCount() const = 0;
  virtual std::optional<int> findRow(const std::string& key) const = 0;
  virtual std::string rowText(int row) const = 0;
  /// Replaces the text of the row's first column.
  virtual void setRowText(int row, const std::string& text) = 0;
  /// Sub-item 1 is the second column.
  virtual void setSubItem(int row, int subItem, const std::string& text) = 0;
  virtual std::string subItem(int row, int subItem) const = 0;
  virtual double widthTwips() const = 0;
  /// Makes the column as wide as the wider of its header and its widest entry.
  virtual void autoSizeColumn(int index) = 0;
};

class TabControl {
 public:
  virtual ~TabControl() = default;
  virtual int selectedTab() const = 0;
  virtual void selectTab(int index) = 0;
  virtual std::string tabCaption(int index) const = 0;
  virtual void onClick(Handler handler) = 0;
};

enum class MessageIcon { None = 0, Critical = 0x10, Exclamation = 0x30 };

struct MessageBoxRequest {
  std::string text;
  std::string title;  ///< empty: the application title
  MessageIcon icon = MessageIcon::None;
  bool yesNo = false;  ///< a question, answered with Yes or No rather than closed with OK
};

class ControlSet;

class Toolkit {
 public:
  virtual ~Toolkit() = default;
  /// Creates the window and every control of the layout.
  virtual void build(const FormLayout& layout) = 0;
  virtual void setWindowCaption(const std::string& caption) = 0;
  virtual std::string windowCaption() const = 0;
  /// The controls the layout built, by its names: std::logic_error before build(),
  /// std::invalid_argument for a name no control of that kind has.
  TabControl& tabs();
  Label& label(std::string_view name);
  TextBox& textBox(std::string_view name);
  Button& button(std::string_view name);
  CheckBox& checkBox(std::string_view name);
  ListBox& listBox(std::string_view name);
  ComboBox& comboBox(std::string_view name);
  ListView& listView(std::string_view name);
  /// Moves the keyboard focus to the named control (turning to its tab), as a user's click would.
  virtual void focus(std::string_view name) = 0;
  /// Modal; returns when the user has closed the box.
  virtual void messageBox(const MessageBoxRequest& request) = 0;
  /// Modal: the request asked with Yes and No (No the default); true when the user chose Yes.
  virtual bool askYesNo(const MessageBoxRequest& request) = 0;

  /// From the start to the end of a run: a busy cursor over the window, and the window's close
  /// held back while the run is stopped; setBusy(false) then closes it.
  virtual void setBusy(bool busy) = 0;
  /// Waits until `done` finishes while the window goes on painting, moving and answering its
  /// user. When it has not finished after `patience`, `onLongWait` runs once, on this thread.
  /// False when the user closed the window meanwhile: the run is to stop (`done` may still be
  /// unfinished then).
  virtual bool await(Completion& done, std::chrono::milliseconds patience,
                     const Handler& onLongWait) = 0;

 protected:
  /// Where the realization keeps the controls it has built.
  virtual ControlSet& controls() = 0;
};

}  // namespace profiler
