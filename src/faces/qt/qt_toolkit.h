#pragma once
// The window on Qt 6 Widgets.

#include <map>
#include <memory>
#include <string>

#include "toolkit/toolkit.h"

class QWidget;

namespace profiler {

class QtToolkit final : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;

  void build(const FormLayout& layout) override;
  void setWindowCaption(const std::string& caption) override;
  std::string windowCaption() const override;
  TabControl& tabs() override;
  Label& label(std::string_view name) override;
  TextBox& textBox(std::string_view name) override;
  Button& button(std::string_view name) override;
  ListBox& listBox(std::string_view name) override;
  ComboBox& comboBox(std::string_view name) override;
  ListView& listView(std::string_view name) override;
  void messageBox(const MessageBoxRequest& request) override;

  /// The top-level window, for showing it and for tests.
  QWidget& window();
  /// The widget realizing the named control.
  QWidget& widget(std::string_view name);

 private:
  struct Controls;
  std::unique_ptr<Controls> controls_;
};

}  // namespace profiler
