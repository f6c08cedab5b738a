#include "faces/qt/lazy_page.h"

#include <utility>

namespace profiler {

void LazyPage::build() {
  if (built_) return;
  built_ = true;  // first: a maker reaches its own wrapper, which asks for the page again
  const bool onScreen = page_->isVisible();
  std::vector<std::function<void(QWidget&)>> makers = std::move(makers_);
  makers_.clear();
  for (const auto& make : makers) make(*page_);
  // Qt shows a child with its parent, but one made after the parent came on the screen only
  // when told to.
  if (onScreen) {
    for (QWidget* child : page_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  }
}

}  // namespace profiler
