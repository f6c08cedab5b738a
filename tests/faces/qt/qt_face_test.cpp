// The Qt window, offscreen: what only this face does. What every face does is the toolkit
// contract (tests/toolkit/toolkit_contract.cpp), run here through qt_probe.cpp.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "faces/qt/layout_font.h"
#include "faces/qt/qt_toolkit.h"
#include "faces/qt/warm_heap.h"
#include "fakes/fake_platform.h"

namespace profiler {
namespace {

// After a run, "E-mail to Support" stands below the closing text, whole inside its tab.
TEST(QtFace, TheEmailButtonStandsBelowTheClosingTextInsideItsTab) {
  fakes::FakePlatform fake;
  fake.runtime.separator = '/';
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  Form1Options options;
  options.outputFolder = "/reports";
  options.openViewer = false;
  Form1 form(toolkit, fake.services(), Settings{}, options);
  form.Load();
  toolkit.window().show();
  toolkit.textBox("txtName").setText("Jane Q Doe");
  toolkit.textBox("txtProblem").setText("Crashes\r\noften");
  toolkit.button("cmdCreate").click();
  ASSERT_EQ(form.outcome(), ReportOutcome::Written);

  QWidget& closing = toolkit.widget("LBLProblemFile");
  QWidget& email = toolkit.widget("cmdEmail");
  EXPECT_GE(email.geometry().top(), closing.geometry().bottom());
  EXPECT_TRUE(email.parentWidget()->rect().contains(email.geometry())) << email.y();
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

// The captions take the body's size, or the largest size that fits: a quarter point more would
// not.
TEST(QtFace, TabCaptionsTakeTheLargestSizeThatFits) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  auto* tabWidget = toolkit.window().findChild<QTabWidget*>();
  ASSERT_NE(tabWidget, nullptr);
  QTabBar* bar = tabWidget->tabBar();
  const QFont chosen = bar->font();
  ASSERT_LE(bar->sizeHint().width(), tabWidget->width());
  if (chosen.pointSizeF() >= toolkit.window().font().pointSizeF()) return;
  QFont larger = chosen;
  larger.setPointSizeF(chosen.pointSizeF() + 0.25);
  bar->setFont(larger);
  EXPECT_GT(bar->sizeHint().width(), tabWidget->width()) << chosen.pointSizeF();
  bar->setFont(chosen);
}

// A value too long for the room right of its caption steps down in size and shows whole inside
// its page; a short one keeps the layout's size.
TEST(QtFace, ALongSystemInfoValueShowsWholeInsideItsPage) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  toolkit.window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolkit.window()));
  toolkit.tabs().selectTab(1);
  auto* os = static_cast<QLabel*>(&toolkit.widget("WinOSlbl"));
  auto* cpu = static_cast<QLabel*>(&toolkit.widget("processorlbl"));
  const QFont layoutFont = os->font();
  toolkit.label("WinOSlbl")
      .setCaption(
          "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-28-amd64 #1 SMP PREEMPT_DYNAMIC Debian");
  toolkit.label("processorlbl").setCaption("Intel");
  ASSERT_TRUE(QTest::qWaitFor([&] { return os->isVisible(); }, 20000));
  EXPECT_LE(os->geometry().right(), os->parentWidget()->width());
  EXPECT_GE(os->width(), os->sizeHint().width());  // the text whole in the label
  EXPECT_LT(os->font().pointSizeF(), layoutFont.pointSizeF());
  EXPECT_EQ(cpu->font().pointSizeF(), layoutFont.pointSizeF());

  // A caption steps down before it reaches its value.
  auto* caption = static_cast<QLabel*>(&toolkit.widget("InfoCaption6"));
  toolkit.label("InfoCaption6").setCaption("Operating System and its kernel :");
  EXPECT_LT(caption->geometry().right(), os->geometry().left());
  EXPECT_GE(caption->width(), caption->sizeHint().width());
}

// A finding longer than the findings' list is wide goes on over more lines of its item, never
// behind the list's edge; its whole text is the item's tooltip and what copying it gives.
TEST(QtFace, ALongFindingWrapsInsideTheListAndKeepsItsWholeText) {
  QtToolkit toolkit;
  toolkit.build(form1Layout());
  toolkit.window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolkit.window()));
  auto* list = static_cast<QListWidget*>(&toolkit.widget("txtFindings"));
  const std::string line =
      "Problem: Quellar II is set to use the sound card 'Speakers (Realtek High Definition Audio "
      "with a name longer than any line of the list)', which this computer does not seem to have.";
  const std::string whole = line + " If it is a USB interface, check that it is plugged in.";
  toolkit.listBox("txtFindings").clear();
  toolkit.listBox("txtFindings").addDetailedItem(line, whole);
  toolkit.listBox("txtFindings").addItem("Note: short.");
  ASSERT_EQ(list->count(), 2);
  QListWidgetItem* item = list->item(0);
  const QStringList lines = item->text().split(QLatin1Char('\n'));
  EXPECT_GT(lines.size(), 1) << item->text().toStdString();
  EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), line);  // every word, in order
  for (const QString& shown : lines) {
    EXPECT_LE(list->fontMetrics().horizontalAdvance(shown), list->viewport()->width())
        << shown.toStdString();
  }
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(item->toolTip().toStdString(), whole);
  EXPECT_EQ(item->data(Qt::UserRole).toString().toStdString(), whole);
  EXPECT_EQ(list->item(1)->text().toStdString(), "Note: short.");
  EXPECT_EQ(list->item(1)->toolTip().toStdString(), "");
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

}  // namespace
}  // namespace profiler

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
