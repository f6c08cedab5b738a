// The Qt window, offscreen: the same Form1 behind real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/qt/qt_toolkit.h"
#include "platform/platform.h"
#include "support/refused_port.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

TEST(QtFace, TypedTextBecomesAReportAndTheButtonIsDisabled) {
  test::TempFolder folder("profiler-qt-face");
  // The public-IP page is asked of a loopback port that refuses: no name lookup, no wait.
  test::RefusedLoopbackPort refused;
  Settings settings;
  settings.publicIpHost = refused.host();

  auto host = makeHostPlatform();
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  Form1Options options;
  options.outputFolder = folder.string();
  options.openViewer = false;
  Form1 form(toolkit, host->services(), settings, options);
  form.Load();
  toolkit.window().show();
  EXPECT_EQ(toolkit.window().windowTitle().toStdString(),
            "Veldmark Dedovidazu Computer Profiler for Troubleshooting  1.0.2");

  QTest::keyClicks(static_cast<QLineEdit*>(&toolkit.widget("txtName")), "Jane Q Doe");
  QTest::keyClicks(static_cast<QPlainTextEdit*>(&toolkit.widget("txtProblem")), "Crashes");
  QTest::keyClick(static_cast<QPlainTextEdit*>(&toolkit.widget("txtProblem")), Qt::Key_Return);
  QTest::keyClicks(static_cast<QPlainTextEdit*>(&toolkit.widget("txtProblem")), "often");
  auto* button = static_cast<QPushButton*>(&toolkit.widget("cmdCreate"));
  QTest::mouseClick(button, Qt::LeftButton);

  ASSERT_EQ(form.outcome(), ReportOutcome::Written);
  std::ifstream in(form.reportPath(), std::ios::binary);
  std::stringstream report;
  report << in.rdbuf();
  EXPECT_EQ(
      report.str().rfind("***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tJane Q Doe\r\n"
                         "Description:\tCrashes\r\noften\r\nTriggers:\t\r\n",
                         0),
      0u);
  EXPECT_FALSE(button->isEnabled());
  auto* closing = static_cast<QLabel*>(&toolkit.widget("LBLProblemFile"));
  EXPECT_TRUE(closing->text().startsWith(QString::fromStdString(form.reportPath())));
}

TEST(QtFace, DropDownSelectionFromCodeRunsTheHandlerOnce) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  ComboBox& combo = toolkit.comboBox("cboDevMode");
  EXPECT_EQ(combo.selectedIndex(), -1);
  int clicks = 0;
  combo.onClick([&] { ++clicks; });
  combo.setSelectedIndex(4);
  combo.setSelectedIndex(4);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(combo.item(4), "Mixer");
}

TEST(QtFace, OpensOnReportTroubleWithTenTabs) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  EXPECT_EQ(toolkit.tabs().selectedTab(), kTabReportTrouble);
  EXPECT_EQ(toolkit.tabs().tabCaption(5), "Mixer");
  auto* tabWidget = toolkit.window().findChild<QTabWidget*>();
  ASSERT_NE(tabWidget, nullptr);
  EXPECT_EQ(tabWidget->count(), 10);
}

}  // namespace
}  // namespace profiler

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
