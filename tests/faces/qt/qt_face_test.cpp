// The Qt window, offscreen: the same Form1 behind real widgets.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/qt/layout_font.h"
#include "faces/qt/qt_toolkit.h"
#include "faces/qt/warm_heap.h"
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
  auto* email = static_cast<QPushButton*>(&toolkit.widget("cmdEmail"));
  EXPECT_FALSE(email->isEnabled());  // nothing to send yet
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
  // "E-mail to Support" below the closing text, whole inside its tab, and enabled now.
  EXPECT_TRUE(email->isEnabled());
  EXPECT_EQ(email->text().toStdString(), "E-mail to Support");
  EXPECT_GE(email->geometry().top(), closing->geometry().bottom());
  EXPECT_TRUE(email->parentWidget()->rect().contains(email->geometry())) << email->y();
}

TEST(QtFace, TheCheckBoxComesAfterTheButtonInTheTabOrderAndSpaceTicksIt) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  toolkit.window().show();
  QApplication::setActiveWindow(&toolkit.window());
  auto* box = toolkit.window().findChild<QCheckBox*>("chkPrivate");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), "Hide personal details");
  CheckBox& chkPrivate = toolkit.checkBox("chkPrivate");
  EXPECT_FALSE(chkPrivate.checked());

  QWidget& button = toolkit.widget("cmdCreate");
  button.setFocus();
  QTest::keyClick(&button, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_TRUE(chkPrivate.checked());
  chkPrivate.setChecked(false);
  EXPECT_FALSE(box->isChecked());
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

// The System Info labels size themselves to their text when their tab comes on the screen, and
// become selectable once painted; a caption set while the tab is on the screen sizes the label at
// once.
TEST(QtFace, LabelsOnAHiddenTabFitTheirTextOnceShown) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  toolkit.window().show();
  auto* label = static_cast<QLabel*>(&toolkit.widget("wanIPADDRESSlbl"));
  const std::string longer = "203.0.113.254 and a good deal of text after it";
  toolkit.label("wanIPADDRESSlbl").setCaption(longer);
  EXPECT_FALSE(label->isVisible());

  toolkit.tabs().selectTab(kTabSystemInfo);
  for (int i = 0; i < 500 && !label->isVisible(); ++i) QTest::qWait(10);
  ASSERT_TRUE(label->isVisible());
  const int needed = label->fontMetrics().horizontalAdvance(QString::fromStdString(longer));
  EXPECT_GE(label->width(), needed);
  // Selectable once painted.
  for (int i = 0; i < 500 && !(label->textInteractionFlags() & Qt::TextSelectableByMouse); ++i)
    QTest::qWait(10);
  EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);

  const std::string shorter = "192.0.2.1";
  toolkit.label("wanIPADDRESSlbl").setCaption(shorter);
  EXPECT_LT(label->width(), needed) << "a shorter caption keeps the old width";
  EXPECT_GE(label->width(),
            label->fontMetrics().horizontalAdvance(QString::fromStdString(shorter)));
}

TEST(QtFace, EveryTabCaptionShowsWholeAndTheSelectedTabStandsOut) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  toolkit.window().show();
  auto* tabWidget = toolkit.window().findChild<QTabWidget*>();
  ASSERT_NE(tabWidget, nullptr);
  QTabBar* bar = tabWidget->tabBar();
  QCoreApplication::processEvents();
  for (int i = 0; i < bar->count(); ++i) {
    SCOPED_TRACE(bar->tabText(i).toStdString());
    const QRect rect = bar->tabRect(i);
    EXPECT_LE(rect.right(), bar->width() - 1);
    EXPECT_LE(rect.right(), tabWidget->width() - 1);
    EXPECT_GE(rect.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
  }

  // The selected tab's face differs plainly from its neighbours'.
  const QImage strip = bar->grab().toImage();
  auto face = [&](int index) {
    const QRect rect = bar->tabRect(index);
    return strip.pixelColor(rect.left() + 3, rect.center().y() + rect.height() / 4);
  };
  const QColor selected = face(bar->currentIndex());
  const QColor other = face(0);
  const int difference = std::abs(selected.red() - other.red()) +
                         std::abs(selected.green() - other.green()) +
                         std::abs(selected.blue() - other.blue());
  EXPECT_GE(difference, 40) << selected.name().toStdString() << " " << other.name().toStdString();
}

// The captions take the largest size that fits: a quarter point more would not (up to 8 points).
TEST(QtFace, TabCaptionsTakeTheLargestSizeThatFits) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  auto* tabWidget = toolkit.window().findChild<QTabWidget*>();
  ASSERT_NE(tabWidget, nullptr);
  QTabBar* bar = tabWidget->tabBar();
  const QFont chosen = bar->font();
  ASSERT_LE(bar->sizeHint().width(), tabWidget->width());
  if (chosen.pointSizeF() >= 8.0) return;
  QFont larger = chosen;
  larger.setPointSizeF(chosen.pointSizeF() + 0.25);
  bar->setFont(larger);
  EXPECT_GT(bar->sizeHint().width(), tabWidget->width()) << chosen.pointSizeF();
  bar->setFont(chosen);
}

// Only the page on the screen at start is made before the window shows; the others are made once
// it has painted, or at once when the user turns to one.
TEST(QtFace, HiddenPagesAreMadeAfterTheFirstPaintOrWhenTurnedTo) {
  auto listViews = [](QtToolkit& toolkit) {
    return toolkit.window().findChildren<QTreeWidget*>().size();
  };
  {
    QtToolkit toolkit;
    toolkit.build(form1Layout());
    EXPECT_EQ(listViews(toolkit), 0u);
    EXPECT_NE(toolkit.window().findChild<QPushButton*>("cmdCreate"), nullptr);
    toolkit.window().show();
    for (int i = 0; i < 500 && listViews(toolkit) < 3; ++i) QTest::qWait(10);
    EXPECT_EQ(listViews(toolkit), 3u);
    EXPECT_FALSE(toolkit.window().windowIcon().isNull());
  }
  {
    // Turned to before the first paint: the page's controls show with it.
    QtToolkit toolkit;
    toolkit.build(form1Layout());
    toolkit.window().show();
    toolkit.tabs().selectTab(kTabProcesses);
    auto* processes = toolkit.window().findChild<QTreeWidget*>("LvW");
    ASSERT_NE(processes, nullptr);
    EXPECT_TRUE(processes->isVisible());
    EXPECT_TRUE(toolkit.window().findChild<QLabel*>("LabelProcesses")->isVisible());
  }
}

// A family missing here gives way to the one Qt itself would have chosen from the list.
TEST(QtFace, LayoutFontsUseTheFirstInstalledFamily) {
  struct Case {
    const char* name;
    FontChoice choice;
    QStringList families;
  };
  const Case cases[] = {
      {"sans serif",
       FontChoice{},
       {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"}},
      {"fixed pitch",
       FontChoice{"Courier New", 9.75, false},
       {"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Monospace"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFont listed;
    listed.setFamilies(c.families);
    listed.setPointSizeF(c.choice.points);
    const QFont chosen = fontFor(c.choice);
    EXPECT_EQ(QFontInfo(chosen).family(), QFontInfo(listed).family());
    EXPECT_EQ(chosen.pointSizeF(), c.choice.points);
  }
}

// What is allocated after the warm-up finds its pages mapped: no page fault for each one.
TEST(QtFace, TheWarmedHeapServesTheNextAllocationWithoutPageFaults) {
  constexpr std::size_t kBytes = 3 << 20;  // a backing store at 144 DPI
  if (!warmHeap(kBytes + (1 << 20)))
    GTEST_SKIP() << "no warm-up here (no MADV_POPULATE_WRITE, or a sanitizer's allocator)";
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  auto* block = static_cast<char*>(std::malloc(kBytes));
  ASSERT_NE(block, nullptr);
  // One write a page, which the compiler may not leave out.
  for (std::size_t at = 0; at < kBytes; at += 4096) static_cast<volatile char*>(block)[at] = 1;
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  std::free(block);
  EXPECT_LT(after.ru_minflt - before.ru_minflt, 64) << "768 pages would fault one by one";
}

// The rightmost inked column of a row of the list, -1 when the row is blank.
int rightmostInk(const QImage& image, const QRect& row, QColor background) {
  for (int x = std::min(row.right(), image.width() - 1); x >= row.left(); --x) {
    for (int y = row.top(); y <= row.bottom() && y < image.height(); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
              std::abs(pixel.blue() - background.blue()) >
          200)
        return x;
    }
  }
  return -1;
}

TEST(QtFace, SettingsValuesStartInOneColumn) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  ListBox& list = toolkit.listBox("ListSP1");
  // Equal values end at the same column only when they start at the same one.
  list.addItem("Skin\tClassic");
  list.addItem("Language directory and much more\tClassic");
  list.addItem("Lg\tClassic");
  EXPECT_EQ(list.item(1), "Language directory and much more\tClassic");
  toolkit.tabs().selectTab(kTabQuellar1Registry);
  toolkit.window().show();
  QCoreApplication::processEvents();
  auto* widget = static_cast<QListWidget*>(&toolkit.widget("ListSP1"));
  const QImage image = widget->viewport()->grab().toImage();
  const QColor background = widget->palette().color(QPalette::Base);
  std::vector<int> ends;
  for (int row = 0; row < widget->count(); ++row)
    ends.push_back(rightmostInk(image, widget->visualItemRect(widget->item(row)), background));
  ASSERT_GT(ends[0], 0);
  EXPECT_EQ(ends[1], ends[0]);
  EXPECT_EQ(ends[2], ends[0]);
}

TEST(QtFace, CtrlTabSwitchesTabsFromAnyControl) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  toolkit.window().show();
  QApplication::setActiveWindow(&toolkit.window());
  struct Case {
    const char* name;
    int tab;
  };
  // The last tab wraps to the first; the drop-downs keep no Ctrl+Tab for themselves.
  const Case cases[] = {{"txtProblem", kTabReportTrouble},
                        {"txtName", kTabReportTrouble},
                        {"cboDevMode", kTabMixer},
                        {"LvW", kTabProcesses}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit.tabs().selectTab(c.tab);
    QWidget& focused = toolkit.widget(c.name);
    focused.setFocus();
    QTest::keyClick(&focused, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(toolkit.tabs().selectedTab(), (c.tab + 1) % 10);
    toolkit.tabs().selectTab(c.tab);
    focused.setFocus();
    QTest::keyClick(&focused, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(toolkit.tabs().selectedTab(), (c.tab + 9) % 10);
  }
}

TEST(QtFace, ListsAndListViewsCopyTheirSelectionOrEverything) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  ListBox& list = toolkit.listBox("ListSP2");
  list.addItem("Skin\tClassic");
  list.addItem("Volume\t80");
  list.addItem("Mode\t");
  ListView& view = toolkit.listView("lvwHD");
  view.addColumn({"", "Name", std::nullopt});
  view.addColumn({"", "Type", std::nullopt});
  for (const char* drive : {"/", "/home", "/boot"}) {
    int row = view.addRow(drive, drive);
    view.setSubItem(row, 1, "Fixed");
  }
  struct Case {
    const char* name;
    int tab;
    const char* all;
    const char* second;
  };
  const Case cases[] = {
      {"ListSP2", kTabQuellar2Registry, "Skin\tClassic\nVolume\t80\nMode\t", "Volume\t80"},
      {"lvwHD", kTabDrivesSpace, "/\tFixed\n/home\tFixed\n/boot\tFixed", "/home\tFixed"},
  };
  toolkit.window().show();
  QApplication::setActiveWindow(&toolkit.window());
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toolkit.tabs().selectTab(c.tab);
    auto* widget = static_cast<QAbstractItemView*>(&toolkit.widget(c.name));
    widget->setFocus();
    clipboard->clear();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), c.all);

    widget->clearSelection();
    widget->selectionModel()->select(widget->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), c.second);

    QStringList captions;
    for (QAction* action : widget->actions()) captions << action->text();
    ASSERT_EQ(captions, QStringList({"Copy", "Copy All"}));
    EXPECT_EQ(widget->contextMenuPolicy(), Qt::ActionsContextMenu);
    widget->actions().at(1)->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), c.all);
    widget->actions().at(0)->trigger();
    EXPECT_EQ(clipboard->text().toStdString(), c.second);
  }
}

TEST(QtFace, ProcessColumnsLeaveRoomForTheVerticalScrollBar) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  ListView& view = toolkit.listView("LvW");
  // As the process list lays out its two columns: three quarters and the rest of the width.
  const double width = view.widthTwips();
  view.addColumn({"first", "Processes", width / 4 * 3});
  view.addColumn({"second", "ID", width - width / 4 * 3});
  for (int i = 0; i < 300; ++i) {
    const std::string id = std::to_string(i + 1);
    view.setSubItem(view.addRow("k" + id, "process-" + id), 1, id);
  }
  toolkit.tabs().selectTab(kTabProcesses);
  toolkit.window().show();
  auto* tree = static_cast<QTreeWidget*>(&toolkit.widget("LvW"));
  // Scroll bars are laid out from the event loop: wait for the vertical one, bounded.
  for (int i = 0; i < 500 && !tree->verticalScrollBar()->isVisible(); ++i) QTest::qWait(10);
  ASSERT_TRUE(tree->verticalScrollBar()->isVisible());
  // Every pending layout runs now, so the negative check below sees the settled view rather than
  // whatever a fixed wait happened to leave.
  tree->doItemsLayout();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_FALSE(tree->horizontalScrollBar()->isVisible());
  EXPECT_LE(tree->header()->length(), tree->viewport()->width());
}

}  // namespace
}  // namespace profiler

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
