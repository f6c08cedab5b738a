// What a screen reader is handed by the Qt window, read through QAccessible (what Qt's AT-SPI
// bridge reads): the focused control when the window opens and after a run, and the status.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/qt/qt_toolkit.h"
#include "fakes/fake_platform.h"

namespace profiler {
namespace {

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

// The focused control as assistive technology finds it: from the window's interface down.
QAccessibleInterface* focusedInterface(QWidget& window) {
  QAccessibleInterface* at = QAccessible::queryAccessibleInterface(&window);
  while (at != nullptr) {
    QAccessibleInterface* child = at->focusChild();
    if (child == nullptr || child == at) break;
    at = child;
  }
  return at;
}

struct ShownForm {
  ShownForm() {
    fake.runtime.separator = '/';
    toolkit.build(form1Layout());
    Form1Options options;
    options.outputFolder = "/reports";
    options.openViewer = false;
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{}, options);
    form->Load();
    toolkit.window().show();
    QApplication::setActiveWindow(&toolkit.window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&toolkit.window()));
  }
  fakes::FakePlatform fake;
  QtToolkit toolkit;
  std::unique_ptr<Form1> form;
};

TEST(QtAccessibility, TheFocusIsOnTheNameAtStartAndOnTheClosingTextAfterARun) {
  ShownForm f;
  QAccessibleInterface* focused = focusedInterface(f.toolkit.window());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->role(), QAccessible::EditableText);
  // Typed anywhere else, the keys below would end in a message box that waits for a user.
  ASSERT_EQ(fromQt(focused->text(QAccessible::Name)), "Name");

  QTest::keyClicks(QApplication::focusWidget(), "Jane");
  f.toolkit.textBox(control::kProblem).setText("Crashes");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.form->outcome() == ReportOutcome::Written; }, 20000));
  EXPECT_EQ(f.toolkit.textBox(control::kName).text(), "Jane");
  focused = focusedInterface(f.toolkit.window());
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(fromQt(focused->object()->objectName()), control::kProblemFile);
  const std::string name = fromQt(focused->text(QAccessible::Name));
  EXPECT_EQ(name.rfind(f.form->reportPath() + " has been created.", 0), 0u) << name;
}

TEST(QtAccessibility, TheStatusIsAStatusBarNamedByItsText) {
  ShownForm f;
  QWidget& status = f.toolkit.widget(control::kRunStatus);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&status);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::StatusBar);

  // Offscreen Qt has no accessibility bridge to hand the change event to: the AT-SPI program
  // test (tests/program/keyboard_program_test.sh) hears it.
  f.toolkit.label(control::kRunStatus).setCaption(kWaitingForAddress);
  EXPECT_EQ(fromQt(face->text(QAccessible::Name)), kWaitingForAddress);
}

}  // namespace
}  // namespace profiler
