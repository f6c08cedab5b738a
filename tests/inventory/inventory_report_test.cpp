// The three inventory tabs as the report run fills them.
#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// Drives the form from text boxes to saved report with fakes behind it, so one click covers
// gathering, showing and writing.
TEST(CreateProblemFileInventory, FillsTheTabsAndWritesSectionsEightAndNine) {
  fakes::FakePlatform fake;
  fake.processes.processes = {{"init", 1}, {"bash", 77}};
  fake.drives.drives = {{"/", "root", 1ull << 30, 1ull << 29}};
  fake.firmware.listed = {fakes::biosFacts("The Wine Project", std::nullopt)};
  MemoryToolkit toolkit;
  // The layout supplies the named controls that the form and the lookups below work on, so it is
  // built first.
  toolkit.build(form1Layout());
  Form1 form(toolkit, fake.services(), Settings{}, Form1Options{std::string("/out"), false, {}});
  toolkit.textBox("txtName").setText("Jane");
  toolkit.textBox("txtProblem").setText("Crash");
  toolkit.button("cmdCreate").click();

  // An assert, because the next line dereferences begin(), which an empty collection does not
  // allow.
  ASSERT_EQ(fake.files.written.size(), 1u);
  const std::string& report = fake.files.written.begin()->second;
  // The names follow one another directly: ids 1 and 77 appear in the list view but not in this
  // section.
  EXPECT_NE(report.find("***** Running Processes ******\r\n\r\n\r\ninit\r\nbash\r\n"
                        "Total Processes: 2\r\n"),
            std::string::npos);
  EXPECT_NE(report.find("***** BIOS ******\r\n\r\n\r\nPrimaryBIOS\t\r\n"), std::string::npos);
  EXPECT_NE(report.find("Manufacturer\tThe Wine Project\r\n"), std::string::npos);
  // The drive table is shown only.
  EXPECT_EQ(report.find("Local Disk"), std::string::npos);

  EXPECT_EQ(toolkit.listView("lvwHD").rowText(0), "root (/)");
  // Row 1 is bash, the second process, and sub-item 1 is its ID column.
  EXPECT_EQ(toolkit.listView("LvW").subItem(1, 1), "77");
  EXPECT_EQ(toolkit.label("Processeslbl").caption(), "2");
  EXPECT_EQ(toolkit.listView("ListView1").rowText(5), "Manufacturer");
}

}  // namespace
}  // namespace profiler
