// computer-profiler-window: the Qt window. computer-profiler starts it when a display is there.

#include <QApplication>
#include <QWidget>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/toolkit/qt_toolkit.h"
#include "faces/qt_display.h"
#include "platform/platform.h"

// Runs the window until its event loop ends. QApplication has to exist before any widget, the
// display is set on the platform before the form receives it, and the form is loaded before the
// window is shown.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  auto host = profiler::makeHostPlatform();
  profiler::Platform& platform = host->services();
  profiler::QtDisplay display;
  platform.display = &display;

  profiler::QtToolkit toolkit;
  toolkit.build(profiler::form1Layout());
  profiler::Form1 form(toolkit, platform, profiler::Settings::fromEnvironment(*platform.environment));
  form.Load();
  toolkit.window().show();
  return application.exec();
}
