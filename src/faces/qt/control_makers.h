#pragma once
// One control of the layout on Qt widgets: its wrapper is made at once, its widget when its page
// is made (lazy_page.h).

#include <QWidget>
#include <functional>

#include "faces/qt/lazy_page.h"
#include "toolkit/control_set.h"
#include "toolkit/layout.h"

namespace profiler {

/// Gives a made widget the layout's name, looks, place and size, and keeps it.
using PlaceWidget = std::function<void(QWidget* widget)>;

/// Adds the control's wrapper to the set and its maker to the page.
void makeControl(ControlSet& set, LazyPage& page, const ControlLayout& control, double dpi,
                 PlaceWidget place);

}  // namespace profiler
