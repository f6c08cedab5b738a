#pragma once
// The toolkit's list view on a native list view in report view. Rows are found by key through
// their item parameter, which stays with a row when a sorted view moves it.

#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/toolkit.h"

namespace profiler {

class Win32ListView final : public ListView {
 public:
  Win32ListView(HWND hwnd, double dpi) : hwnd_(hwnd), dpi_(dpi) {}
  void clearRows() override;
  void clearColumns() override;
  void addColumn(const ListViewColumn& column) override;
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  ListViewColumn column(int index) const override;
  void setView(int) override {}  // always the report view
  void setSorted(bool sorted) override;
  void refresh() override { InvalidateRect(hwnd_, nullptr, TRUE); }
  int addRow(const std::string& key, const std::string& text) override;
  int rowCount() const override;
  std::optional<int> findRow(const std::string& key) const override;
  std::string rowText(int row) const override { return subItem(row, 0); }
  void setRowText(int row, const std::string& text) override;
  void setSubItem(int row, int subItem, const std::string& text) override;
  std::string subItem(int row, int subItem) const override;
  /// The width the columns can fill: inside the border, room kept for the vertical scroll bar.
  double widthTwips() const override;
  void autoSizeColumn(int index) override;

 private:
  void checkRow(int row) const;
  void setCell(int row, int column, const std::string& text);
  HWND hwnd_;
  double dpi_;
  std::vector<ListViewColumn> columns_;
  std::vector<std::string> keys_;                         // by row parameter
  std::unordered_map<std::string, size_t> firstWithKey_;  // key to its row parameter
};

}  // namespace profiler
