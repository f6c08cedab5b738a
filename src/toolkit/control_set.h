#pragma once
// The controls a toolkit has built, kept by the names the layout gives them. Every toolkit keeps
// its controls here, so a name is found, and a wrong one refused, the same way on every face.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "toolkit/toolkit.h"

namespace profiler {

/// Controls of one kind by name: the toolkit's wrappers, or a face's native widgets.
template <class T>
class NamedControls {
 public:
  /// Keeps the control under its name; a later one of the same name takes its place.
  T& add(std::string name, T control) {
    return controls_.insert_or_assign(std::move(name), std::move(control)).first->second;
  }
  /// Throws std::invalid_argument for a name that was never added.
  T& find(std::string_view name) { return found(controls_, name); }
  const T& find(std::string_view name) const { return found(controls_, name); }
  void clear() { controls_.clear(); }

 private:
  template <class Map>
  static auto& found(Map& controls, std::string_view name) {
    auto it = controls.find(name);
    if (it == controls.end()) throw std::invalid_argument("no such control: " + std::string(name));
    return it->second;
  }
  std::map<std::string, T, std::less<>> controls_;
};

/// The tab control and the seven kinds of control of one window, each kind under its own names:
/// a label's name does not find a button.
class ControlSet {
 public:
  /// Keeps the control with the others of its kind and returns it as given.
  template <class Control>
  Control& add(std::string name, std::unique_ptr<Control> control) {
    Control& added = *control;
    of<Control>().add(std::move(name), std::move(control));
    return added;
  }
  template <class Tabs>
  Tabs& setTabs(std::unique_ptr<Tabs> tabs) {
    Tabs& added = *tabs;
    tabs_ = std::move(tabs);
    return added;
  }

  /// Throws std::logic_error before the tab control is set.
  TabControl& tabs() {
    if (!tabs_) throw std::logic_error("the window is not built");
    return *tabs_;
  }
  /// Each throws std::invalid_argument for a name no control of its kind has.
  Label& label(std::string_view name) { return *labels_.find(name); }
  TextBox& textBox(std::string_view name) { return *textBoxes_.find(name); }
  Button& button(std::string_view name) { return *buttons_.find(name); }
  CheckBox& checkBox(std::string_view name) { return *checkBoxes_.find(name); }
  ListBox& listBox(std::string_view name) { return *listBoxes_.find(name); }
  ComboBox& comboBox(std::string_view name) { return *comboBoxes_.find(name); }
  ListView& listView(std::string_view name) { return *listViews_.find(name); }

  /// Drops every control: a face whose wrappers refer to its widgets drops them first.
  void clear() {
    labels_.clear();
    textBoxes_.clear();
    buttons_.clear();
    checkBoxes_.clear();
    listBoxes_.clear();
    comboBoxes_.clear();
    listViews_.clear();
    tabs_.reset();
  }

 private:
  template <class Control>
  auto& of() {
    if constexpr (std::is_base_of_v<Label, Control>) {
      return labels_;
    } else if constexpr (std::is_base_of_v<TextBox, Control>) {
      return textBoxes_;
    } else if constexpr (std::is_base_of_v<Button, Control>) {
      return buttons_;
    } else if constexpr (std::is_base_of_v<CheckBox, Control>) {
      return checkBoxes_;
    } else if constexpr (std::is_base_of_v<ListBox, Control>) {
      return listBoxes_;
    } else if constexpr (std::is_base_of_v<ComboBox, Control>) {
      return comboBoxes_;
    } else {
      static_assert(std::is_base_of_v<ListView, Control>, "not a control of the window");
      return listViews_;
    }
  }

  std::unique_ptr<TabControl> tabs_;
  NamedControls<std::unique_ptr<Label>> labels_;
  NamedControls<std::unique_ptr<TextBox>> textBoxes_;
  NamedControls<std::unique_ptr<Button>> buttons_;
  NamedControls<std::unique_ptr<CheckBox>> checkBoxes_;
  NamedControls<std::unique_ptr<ListBox>> listBoxes_;
  NamedControls<std::unique_ptr<ComboBox>> comboBoxes_;
  NamedControls<std::unique_ptr<ListView>> listViews_;
};

}  // namespace profiler
