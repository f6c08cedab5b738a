#pragma once
// The widgets of one tab page, made when first needed. The page on the screen at start is made
// before the window shows; the others are made after its first paint, or at once when code or
// the user reaches one of their controls first. Qt widgets cost their construction, and the nine
// hidden pages' list views and lists held up the window's first appearance.

#include <QWidget>
#include <functional>
#include <vector>

namespace profiler {

class LazyPage {
 public:
  explicit LazyPage(QWidget& page) : page_(&page) {}

  /// One widget to make on the page; they are made in the order added, which is the order the
  /// Tab key moves through them.
  void add(std::function<void(QWidget& page)> make) { makers_.push_back(std::move(make)); }
  /// Makes the page's widgets, the first time only. A widget made while the page is on the
  /// screen is shown with it.
  void build();
  bool built() const { return built_; }

 private:
  QWidget* page_;
  std::vector<std::function<void(QWidget&)>> makers_;
  bool built_ = false;
};

/// A control wrapper's widget: reaching it makes the widget's page first.
template <class Widget>
class PageWidget {
 public:
  explicit PageWidget(LazyPage& page) : page_(&page) {}
  /// Called by the page's maker once the widget exists.
  void set(Widget* widget) { widget_ = widget; }
  Widget* get() const {
    page_->build();
    return widget_;
  }
  Widget* operator->() const { return get(); }

 private:
  LazyPage* page_;
  Widget* widget_ = nullptr;
};

}  // namespace profiler
