// What the window offers once a run has written its report: the focus on the closing text, the
// report's folder a button away, and a viewer or folder that does not open said, with the path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_names.h"
#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

constexpr const char* kPath = "C:\\Program Files\\Profiler\\090305_Jane_Trouble.txt";

struct AfterRun {
  explicit AfterRun(const std::string& viewerName = "notepad.exe") {
    fake.viewer.name = viewerName;
    toolkit.build(form1Layout());
    Form1Options options;
    options.warn = [this](std::string_view line) { warned.emplace_back(line); };
    form = std::make_unique<Form1>(toolkit, fake.services(), Settings{}, std::move(options));
    form->Load();
  }
  void run() {
    toolkit.textBox(control::kName).setText("Jane");
    toolkit.textBox(control::kProblem).setText("Crashes");
    toolkit.button(control::kCreate).click();
  }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  std::vector<std::string> warned;
  std::unique_ptr<Form1> form;
};

TEST(AfterTheRun, TheFocusMovesFromTheNameToTheClosingText) {
  AfterRun f;
  EXPECT_EQ(f.toolkit.focused(), control::kName);
  EXPECT_FALSE(f.toolkit.button(control::kOpenFolder).enabled());
  f.run();
  ASSERT_EQ(f.form->outcome(), ReportOutcome::Written);
  EXPECT_EQ(f.toolkit.focused(), control::kProblemFile);
  EXPECT_TRUE(f.toolkit.messages().empty());
  EXPECT_TRUE(f.warned.empty());
}

TEST(AfterTheRun, OpenFolderOpensTheReportsFolder) {
  AfterRun f;
  f.toolkit.button(control::kOpenFolder).click();  // disabled: nothing to open yet
  EXPECT_TRUE(f.fake.viewer.foldersOpened.empty());
  f.run();
  ASSERT_TRUE(f.toolkit.button(control::kOpenFolder).enabled());
  f.toolkit.button(control::kOpenFolder).click();
  EXPECT_EQ(f.fake.viewer.foldersOpened, std::vector<std::string>{kPath});
}

TEST(AfterTheRun, TheClosingTextNamesThePlatformsViewer) {
  AfterRun f("a text editor");
  f.run();
  const std::string closing = f.toolkit.label(control::kProblemFile).caption();
  EXPECT_NE(closing.find("\r\nYou can view the contents in a text editor or on these panels."),
            std::string::npos)
      << closing;
  EXPECT_EQ(closing.find("notepad"), std::string::npos);
}

// A viewer or file manager that fails is said in the window and on standard error, with the
// report's path and the reason; the report stays written.
TEST(AfterTheRun, AViewerOrFolderThatDoesNotOpenIsSaidWithThePath) {
  struct Case {
    const char* name;
    bool folder;
    const char* said;
  };
  for (const Case& c :
       {Case{"viewer", false, "The viewer could not open the report"},
        Case{"folder", true, "The folder that holds the report could not be opened"}}) {
    SCOPED_TRACE(c.name);
    AfterRun f;
    const Status failed = failure(ErrorKind::Failed, "xdg-open ended with exit status 4");
    (c.folder ? f.fake.viewer.folderResult : f.fake.viewer.openResult) = failed;
    f.run();
    if (c.folder) f.toolkit.button(control::kOpenFolder).click();
    ASSERT_EQ(f.form->outcome(), ReportOutcome::Written);
    ASSERT_EQ(f.toolkit.messages().size(), 1u);
    const std::string& text = f.toolkit.messages()[0].text;
    EXPECT_EQ(text.rfind(c.said, 0), 0u) << text;
    EXPECT_NE(text.find(kPath), std::string::npos) << text;
    EXPECT_NE(text.find("exit status 4"), std::string::npos) << text;
    EXPECT_EQ(f.toolkit.messages()[0].icon, MessageIcon::Exclamation);
    ASSERT_EQ(f.warned.size(), 1u);
    EXPECT_EQ(f.warned[0],
              std::string(c.said) + ": " + kPath + " (xdg-open ended with exit status 4)");
  }
}

}  // namespace
}  // namespace profiler
