/*
 * Checks how a process snapshot becomes a two-column list, a count label and report lines. Each
 * test puts processes into the fake snapshot, calls run() and then reads the controls and the
 * collected lines. The controls come from the real form layout, so the control names used here
 * must exist in it. The fixture's lines pile up from run to run until a test clears them.
 */
#include "inventory/process_list.h"

#include <gtest/gtest.h>

#include "app/form_layout.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// The members are complete before the constructor body runs, so the layout can be built there
// although the toolkit is declared further down.
struct ProcessFixture {
  ProcessFixture() { toolkit.build(form1Layout()); }
  void run() {
    ProcessesListing(toolkit.listView("LvW"), toolkit.label("Processeslbl"), snapshot,
                     [this](const ReportLine& line) { lines.push_back(line.text()); });
  }
  ListView& list() { return toolkit.listView("LvW"); }
  MemoryToolkit toolkit;
  fakes::FakeProcessSnapshot snapshot;
  std::vector<std::string> lines;
};

TEST(ProcessesListing, ListsEachProcessWithKeyIdAndReportLine) {
  ProcessFixture f;
  f.snapshot.processes = {{"[System Process]", 0}, {"System", 4}, {"explorer.exe", 1234}};
  f.run();

  ASSERT_EQ(f.list().columnCount(), 2);
  EXPECT_EQ(f.list().column(0).key, "first");
  EXPECT_EQ(f.list().column(0).header, "Processes");
  EXPECT_EQ(f.list().column(1).key, "second");
  EXPECT_EQ(f.list().column(1).header, "ID");
  // The expected widths are worked out in float, since a double calculation could differ by more
  // than EXPECT_DOUBLE_EQ forgives. With a width of 4000 the columns get 3000 and 1000; taking the
  // second as the remainder makes both fill the list.
  const float w = static_cast<float>(f.list().widthTwips());
  EXPECT_DOUBLE_EQ(*f.list().column(0).widthTwips, w / 4 * 3);
  EXPECT_DOUBLE_EQ(*f.list().column(1).widthTwips, w - w / 4 * 3);

  struct Row {
    std::string key, name, id;
  };
  // A key is "first" plus the zero-based position, not the process id: explorer.exe has id 1234
  // but key "first2".
  const Row rows[] = {{"first0", "[System Process]", "0"},
                      {"first1", "System", "4"},
                      {"first2", "explorer.exe", "1234"}};
  ASSERT_EQ(f.list().rowCount(), 3);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    auto index = f.list().findRow(row.key);
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(f.list().rowText(*index), row.name);
    EXPECT_EQ(f.list().subItem(*index, 1), row.id);
  }
  // Names only, in snapshot order; the count is the number of processes.
  EXPECT_EQ(f.lines, (std::vector<std::string>{"[System Process]", "System", "explorer.exe",
                                               "Total Processes: 3"}));
  EXPECT_EQ(f.toolkit.label("Processeslbl").caption(), "3");
}

// A snapshot that fails must look like an empty one: no rows, a count of 0 and still a total line.
TEST(ProcessesListing, CountsWhatIsListed) {
  struct Case {
    const char* name;
    size_t processes;
    bool fails;
    std::string count;
  };
  const Case cases[] = {
      {"none", 0, false, "0"},
      {"one", 1, false, "1"},
      {"forty-two", 42, false, "42"},
      {"no snapshot", 0, true, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessFixture f;
    for (size_t i = 0; i < c.processes; ++i) {
      // Every process has the same name, so rows must not be merged by name.
      f.snapshot.processes.push_back({"p.exe", static_cast<std::uint32_t>(i * 4)});
    }
    if (c.fails) f.snapshot.failWith = "access denied";
    f.run();
    EXPECT_EQ(f.list().rowCount(), static_cast<int>(c.processes));
    EXPECT_EQ(f.toolkit.label("Processeslbl").caption(), c.count);
    // One line for each process plus the total, so 42 processes give 43 lines; back() below relies
    // on there being at least one.
    ASSERT_EQ(f.lines.size(), c.processes + 1);
    EXPECT_EQ(f.lines.back(), "Total Processes: " + c.count);
  }
}

TEST(ProcessesListing, ASecondCallStartsAfresh) {
  ProcessFixture f;
  f.snapshot.processes = {{"a", 1}, {"b", 2}};
  f.run();
  f.snapshot.processes = {{"c", 3}};
  // Only the test's own lines are cleared here. The list view is left filled, so one row and two
  // columns afterwards show that the listing empties it itself.
  f.lines.clear();
  f.run();
  EXPECT_EQ(f.list().columnCount(), 2);
  ASSERT_EQ(f.list().rowCount(), 1);
  EXPECT_EQ(f.list().rowText(0), "c");
  EXPECT_EQ(f.lines, (std::vector<std::string>{"c", "Total Processes: 1"}));
}

}  // namespace
}  // namespace profiler
