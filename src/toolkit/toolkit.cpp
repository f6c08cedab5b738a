/*
 * Forwards each lookup to the control set that the concrete toolkit supplies through the virtual
 * controls(), so lookup and its errors are shared. The bodies stand here because toolkit.h only
 * declares ControlSet, whose own header includes toolkit.h.
 */
#include "toolkit/toolkit.h"

#include "toolkit/control_set.h"

namespace profiler {

TabControl& Toolkit::tabs() { return controls().tabs(); }
Label& Toolkit::label(std::string_view name) { return controls().label(name); }
TextBox& Toolkit::textBox(std::string_view name) { return controls().textBox(name); }
Button& Toolkit::button(std::string_view name) { return controls().button(name); }
CheckBox& Toolkit::checkBox(std::string_view name) { return controls().checkBox(name); }
ListBox& Toolkit::listBox(std::string_view name) { return controls().listBox(name); }
ComboBox& Toolkit::comboBox(std::string_view name) { return controls().comboBox(name); }
ListView& Toolkit::listView(std::string_view name) { return controls().listView(name); }

}  // namespace profiler
