// window-screenshots FOLDER [dark]: the Qt window after a run over fake services, one PNG a tab
// (tab-0.png ...), at the logical DPI Qt is given (QT_FONT_DPI) and, with "dark", under a dark
// palette as a dark desktop theme hands it. For looking at by eye (scripts/window-screenshots).

#include <QApplication>
#include <QPalette>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <string>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/qt/qt_toolkit.h"
#include "fakes/fake_platform.h"

namespace {

QPalette darkPalette() {
  QPalette dark;
  const QColor window(0x3e, 0x3e, 0x3e), base(0x2a, 0x2a, 0x2a), text(0xee, 0xee, 0xee);
  for (auto role : {QPalette::Window, QPalette::Button}) dark.setColor(role, window);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(role, text);
  dark.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
  dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
  return dark;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // As the window program does (qt_window_main.cpp).
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  QApplication application(argc, argv);
  if (argc > 2 && std::strcmp(argv[2], "dark") == 0) QApplication::setPalette(darkPalette());
  profiler::fakes::FakePlatform fake;
  fake.runtime.separator = '/';
  profiler::QtToolkit toolkit;
  toolkit.build(profiler::form1Layout());
  profiler::Form1Options options;
  options.outputFolder = "/home/jane/Documents";
  options.openViewer = false;
  profiler::Form1 form(toolkit, fake.services(), profiler::Settings{}, options);
  form.Load();
  toolkit.window().show();
  if (!QTest::qWaitForWindowExposed(&toolkit.window())) return 1;
  toolkit.textBox("txtName").setText("Jane Q Doe");
  toolkit.textBox("txtProblem").setText("Crashes when saving");
  toolkit.button("cmdCreate").click();
  auto* tabs = toolkit.window().findChild<QTabWidget*>();
  for (int tab = 0; tab < tabs->count(); ++tab) {
    tabs->setCurrentIndex(tab);
    QTest::qWait(50);
    toolkit.window().grab().save(
        QString::fromStdString(std::string(argv[1]) + "/tab-" + std::to_string(tab) + ".png"));
  }
  return 0;
}
