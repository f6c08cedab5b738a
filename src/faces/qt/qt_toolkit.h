#pragma once
// The window on Qt 6 Widgets.

#include <memory>
#include <string>

#include "toolkit/toolkit.h"

class QTabWidget;
class QWidget;

namespace profiler {

class QtToolkit final : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;

  void build(const FormLayout& layout) override;
  void setWindowCaption(const std::string& caption) override;
  std::string windowCaption() const override;
  void messageBox(const MessageBoxRequest& request) override;

  /// The top-level window, for showing it and for tests.
  QWidget& window();
  /// The widget realizing the named control.
  QWidget& widget(std::string_view name);

 protected:
  ControlSet& controls() override;

 private:
  /// The tab control with an empty, lazily made page for each tab.
  QTabWidget* makeTabs(QWidget& window, const FormLayout& layout, double dpi);
  struct Controls;
  std::unique_ptr<Controls> controls_;
};

}  // namespace profiler
