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
  void focus(std::string_view name) override;
  bool askYesNo(const MessageBoxRequest& request) override;
  /// The wait cursor over the application while busy; a close meanwhile waits for
  /// setBusy(false).
  void setBusy(bool busy) override;
  /// Runs a local event loop until `done` finishes or the window is closed; the finishing thread
  /// wakes it through a queued call.
  bool await(Completion& done, std::chrono::milliseconds patience,
             const Handler& onLongWait) override;

  /// The top-level window, for showing it and for tests.
  QWidget& window();
  /// The widget realizing the named control.
  QWidget& widget(std::string_view name);

 protected:
  ControlSet& controls() override;

 private:
  /// The tab control with an empty, lazily made page for each tab.
  QTabWidget* makeTabs(QWidget& window, const FormLayout& layout, double dpi);
  /// Labels with an access key move the focus to the control they name.
  void connectBuddies(const FormLayout& layout);
  struct Controls;
  std::unique_ptr<Controls> controls_;
  bool lastAnswer_ = false;  // whether the last message box was answered Yes
};

}  // namespace profiler
