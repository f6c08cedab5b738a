#pragma once
// The toolkit's controls on native Win32 controls; each wrapper drives and reads its control
// with the control's own messages. The list view has a file of its own (win32_list_view.h).

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace profiler {

/// A static text; a selectable one is a read-only edit without a frame, a Tab stop while it has a
/// text; a status one tells assistive technology when its text changes.
class Win32Label final : public Label {
 public:
  /// `fontOf` makes the smaller fonts a text too long for its room steps down to.
  using FontMaker = std::function<HFONT(const FontChoice&)>;
  Win32Label(HWND hwnd, HFONT font, const ControlLayout& layout, FontMaker fontOf, double dpi)
      : hwnd_(hwnd),
        font_(font),
        layoutFont_(font),
        choice_(layout.font),
        fontOf_(std::move(fontOf)),
        dpi_(dpi),
        maxWidthTwips_(layout.maxWidth),
        autoSize_(layout.autoSize),
        accessKey_(layout.accessKey),
        selectable_(layout.selectable),
        status_(layout.status) {}
  /// A label sized to its text takes the size of the new text.
  void setCaption(const std::string& text) override;
  std::string caption() const override { return text_; }
  /// A status runs this when its text changes between empty and not, for the window to show
  /// or hide it.
  void onShownChange(std::function<void()> handler) { shownChange_ = std::move(handler); }

 private:
  void invalidateBehind();
  void announce();
  /// Sized to the text, in the layout's font or the largest smaller one that keeps it in its room.
  void fitText(const std::wstring& text);
  std::function<void()> shownChange_;
  HWND hwnd_;
  HFONT font_;
  HFONT layoutFont_;
  FontChoice choice_;
  FontMaker fontOf_;
  double dpi_;
  int maxWidthTwips_;
  std::map<double, HFONT> smaller_;  // by points, kept by the window
  bool autoSize_;
  char accessKey_;
  bool selectable_;
  bool status_;
  std::string text_;
};

class Win32TextBox final : public TextBox {
 public:
  explicit Win32TextBox(HWND hwnd) : hwnd_(hwnd) {}
  std::string text() const override;
  void setText(const std::string& text) override;

 private:
  HWND hwnd_;
};

class Win32Button final : public Button {
 public:
  explicit Win32Button(HWND hwnd) : hwnd_(hwnd) {}
  void setEnabled(bool enabled) override;
  bool enabled() const override;
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  void click() override;
  /// The button told its parent it was pressed.
  void clicked();

 private:
  HWND hwnd_;
  Handler handler_;
};

class Win32CheckBox final : public CheckBox {
 public:
  explicit Win32CheckBox(HWND hwnd) : hwnd_(hwnd) {}
  bool checked() const override;
  void setChecked(bool checked) override;

 private:
  HWND hwnd_;
};

/// "Name<TAB>Value" lines show their values in one column: one tab stop right of the longest
/// name.
class Win32ListBox final : public ListBox {
 public:
  /// `wrapped`: an owner-drawn list whose items wrap (wrapped_list.h), never scrolled sideways.
  Win32ListBox(HWND hwnd, HFONT font, bool wrapped) : hwnd_(hwnd), font_(font), wrapped_(wrapped) {}
  void addItem(const std::string& text) override;
  void addDetailedItem(const std::string& text, const std::string& detail) override;
  void clear() override;
  int count() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }
  std::string itemDetail(int index) const override {
    return details_.at(static_cast<size_t>(index));
  }

 private:
  void moveTabStopFor(const std::wstring& name);
  HWND hwnd_;
  HFONT font_;
  bool wrapped_ = false;
  int extent_ = 0;
  int tabStop_ = 0;                 // pixels
  std::vector<std::string> items_;  // the exact texts, as the report copies them
  std::vector<std::string> details_;
  // What copying a detailed item gives, and its tooltip; each item's data points at its own,
  // which never moves.
  std::vector<std::unique_ptr<std::wstring>> copied_;
};

class Win32ComboBox final : public ComboBox {
 public:
  explicit Win32ComboBox(HWND hwnd) : hwnd_(hwnd) {}
  void clear() override;
  void addItem(const std::string& text) override;
  int count() const override { return static_cast<int>(items_.size()); }
  std::string item(int index) const override { return items_.at(static_cast<size_t>(index)); }
  int selectedIndex() const override;
  void setSelectedIndex(int index) override;
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  /// The user chose an item.
  void userChanged();

 private:
  HWND hwnd_;
  Handler handler_;
  std::vector<std::string> items_;
};

class Win32Tabs final : public TabControl {
 public:
  /// showSelected shows the controls of the selected tab's page and hides the others.
  Win32Tabs(HWND hwnd, std::function<void()> showSelected)
      : hwnd_(hwnd), showSelected_(std::move(showSelected)) {}
  int selectedTab() const override;
  void selectTab(int index) override;
  std::string tabCaption(int index) const override;
  void onClick(Handler handler) override { handler_ = std::move(handler); }
  /// The selected tab changed, by the user or by code.
  void changed();

 private:
  HWND hwnd_;
  std::function<void()> showSelected_;
  Handler handler_;
};

}  // namespace profiler
