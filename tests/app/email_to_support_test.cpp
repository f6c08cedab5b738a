// "E-mail to Support": the button, the message handed to the mail program, the fallback by hand.
#include <gtest/gtest.h>

#include <sstream>

#include "app/form_layout.h"
#include "app/headless_report.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "support/headless_run.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// The path the fixture's default report gets: the fake platform's default day as yymmdd, then the
// typed name with its spaces turned into underscores, then the fixed ending. It holds only while
// createReport is called with its default name and the fake's day and folder are left alone.
constexpr const char* kReportPath = "C:\\Program Files\\Profiler\\090305_Jane_Q_Doe_Trouble.txt";

// One form over a memory toolkit and a fake platform. The form is declared last, so it is
// destroyed first, before the toolkit and the fakes it was built on.
struct EmailFixture {
  explicit EmailFixture(Settings settings = {}) {
    // The order matters: the controls exist before the form is made over them, and Load runs
    // before any test types or clicks.
    toolkit.build(form1Layout());
    form = std::make_unique<Form1>(toolkit, fake.services(), std::move(settings));
    form->Load();
  }
  // Goes the user's way, through the text boxes and the Create button, and does not check that the
  // report was written, so tests can also use it for a run that is made to fail. The default
  // problem has two lines, which lets a test tell its first line from the rest.
  void createReport(const std::string& name = "Jane Q Doe",
                    const std::string& problem = "Crashes on start\r\nevery time") {
    toolkit.textBox("txtName").setText(name);
    toolkit.textBox("txtProblem").setText(problem);
    toolkit.button("cmdCreate").click();
  }
  Button& email() { return toolkit.button("cmdEmail"); }
  fakes::FakePlatform fake;
  MemoryToolkit toolkit;
  std::unique_ptr<Form1> form;
};

TEST(EmailToSupport, TheButtonWaitsForAWrittenReport) {
  EmailFixture f;
  EXPECT_FALSE(f.email().enabled());
  f.email().click();  // a disabled button raises no click
  EXPECT_TRUE(f.fake.mail.composed.empty());
  f.createReport();
  EXPECT_TRUE(f.email().enabled());

  // A fresh fixture, so no earlier report can have enabled the button. The failure is set before
  // the click because the file is written during it.
  EmailFixture refused;
  refused.fake.files.closeFailure = "No space left on device";
  refused.createReport();
  EXPECT_FALSE(refused.email().enabled());
}

// A second report disables the button while it is being made; one that fails leaves it disabled.
TEST(EmailToSupport, ANewReportDisablesTheButtonUntilItIsWritten) {
  EmailFixture f;
  f.createReport();
  ASSERT_TRUE(f.email().enabled());
  // The failure comes only after a first success, so the button is enabled when the second run
  // starts. That run has to take the enabled state back, or the click below would mail a report
  // although the newest one failed.
  f.fake.files.closeFailure = "No space left on device";
  f.form->CreateProblemFile();
  EXPECT_FALSE(f.email().enabled());
  f.email().click();
  EXPECT_TRUE(f.fake.mail.composed.empty());
}

TEST(EmailToSupport, HandsTheWrittenReportToTheMailProgram) {
  Settings settings;
  settings.supportEmail = "help@quellar.example";
  EmailFixture f(settings);
  // Set before the report is made, since the day shows up twice: as 261206 in the file name and as
  // 2026-12-06 in the subject.
  f.fake.runtime.today = {2026, 12, 6};
  // The blanks around the name must be gone from both the subject and the file name; untrimmed,
  // the file name would not hold 261206_Jane_Q_Doe.
  f.createReport("  Jane Q Doe  ");
  f.email().click();
  ASSERT_EQ(f.fake.mail.composed.size(), 1u);
  const MailMessage& m = f.fake.mail.composed[0];
  EXPECT_EQ(m.to, "help@quellar.example");
  // The text before the colon is the default application title, as this test sets only the support
  // address.
  EXPECT_EQ(m.subject,
            "Computer Profiler for Troubleshooting: problem report from Jane Q Doe, 2026-12-06");
  EXPECT_EQ(m.attachmentPath, f.form->reportPath());
  // The attachment must be a key among the files the fake wrote, so the message names a file that
  // really exists there and not merely a path of the right form.
  EXPECT_EQ(f.fake.files.written.count(m.attachmentPath), 1u);
  EXPECT_NE(m.body.find("Jane Q Doe"), std::string::npos) << m.body;
  EXPECT_NE(m.body.find("261206_Jane_Q_Doe_Trouble.txt"), std::string::npos) << m.body;
  // The problem's first line only.
  EXPECT_NE(m.body.find("Problem: Crashes on start\n"), std::string::npos) << m.body;
  EXPECT_EQ(m.body.find("every time"), std::string::npos) << m.body;
  // Taken: no message, no folder.
  EXPECT_TRUE(f.toolkit.messages().empty());
  EXPECT_TRUE(f.fake.viewer.foldersOpened.empty());
}

TEST(EmailToSupport, TheSubjectStaysOneLineAndALongProblemIsCut) {
  EmailFixture f;
  // A long first line of two-byte letters: the cut never splits one.
  std::string problem;
  // 150 letters of two bytes make 300 bytes, well over the 200 bytes that the check below expects
  // to be kept.
  for (int i = 0; i < 150; ++i) problem += "\xC3\xA4";
  // The line feed in the name becomes a space, while the tab and the escape are spelled out,
  // giving "Jane Q\x09\x1B" in visible characters.
  f.createReport("Jane\nQ\t\x1B", problem);
  ASSERT_TRUE(f.form->EmailReport());
  const MailMessage& m = f.fake.mail.composed.at(0);
  // The cast is needed where char is signed: a byte of 0x80 or more would be negative there and
  // fail the comparison although it is no control character.
  for (char c : m.subject) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << m.subject;
  EXPECT_NE(m.subject.find("Jane Q\\x09\\x1B, "), std::string::npos) << m.subject;
  size_t start = m.body.find("Problem: ");
  ASSERT_NE(start, std::string::npos);
  // "Problem: " is 9 characters long, so the text starts at start + 9, and its length is the
  // distance from start to the line feed less those 9.
  std::string line = m.body.substr(start + 9, m.body.find('\n', start) - start - 9);
  // 200 bytes are 100 whole letters; the dots come on top of the 200 and are not counted in them.
  EXPECT_EQ(line, problem.substr(0, 200) + "...");
}

// True when the text holds a control character the report would show as an escape (LF aside,
// which breaks the body's own lines).
bool holdsControlCharacter(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
    // A last byte gets 0 as its successor, so nothing is read past the end and a lone 0xC2 there
    // does not match.
    auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // These characters take two bytes in UTF-8, such as C2 85 for U+0085. C2 A0, the no-break
    // space, lies just outside the range and passes.
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return true;  // U+0080-U+009F
    // E2 80 A8 is U+2028, and E2 80 A9 on the next line is U+2029. Near the end of the text
    // compare takes only the bytes that are left, so a cut sequence is unequal and not an error.
    if (byte == 0xE2 && text.compare(i, 3, "\xE2\x80\xA8") == 0) return true;
    if (byte == 0xE2 && text.compare(i, 3, "\xE2\x80\xA9") == 0) return true;
  }
  return false;
}

// Whatever was typed or set, the subject and the body show control characters as the report's
// guard does, so the mail program never receives a raw tab, escape or separator from them.
TEST(EmailToSupport, ControlCharactersAreShownAsTheReportShowsThem) {
  struct Case {
    const char* name;
    std::string title;
    std::string typedName;
    std::string problem;
    std::string subjectStart;
    // Matched as a whole line, unlike subjectStart, which is only a prefix because the subject
    // goes on with the name and the day.
    std::string problemLine;
  };
  // In the title each of CR and LF turns into a space, hence the two spaces before the colon. The
  // last name is split into two literals because a hex escape takes every hex digit that follows,
  // and the D of "Doe" is one.
  const Case cases[] = {
      {"tab and escape in the problem", "Profiler", "Jane", "Tab\there, Esc\x1B[31m red\r\nmore",
       "Profiler: ", "Tab\\x09here, Esc\\x1B[31m red"},
      {"delete and C1 controls", "Profiler", "Jane", "a\x7F b\xC2\x85 c\xC2\x9B d",
       "Profiler: ", "a\\x7F b\\u0085 c\\u009B d"},
      {"line and paragraph separators", "Profiler", "Jane", "one\xE2\x80\xA8two\xE2\x80\xA9three",
       "Profiler: ", "one\\u2028two\\u2029three"},
      {"controls in the title", "Pro\tfiler\x1B\r\n", "Jane", "Crashes",
       "Pro\\x09filer\\x1B  : ", "Crashes"},
      {"C1 control in the name and its file name", "Profiler",
       "Jane\xC2\x85"
       "Doe",
       "Crashes", "Profiler: problem report from Jane\\u0085Doe, ", "Crashes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.applicationTitle = c.title;
    EmailFixture f(settings);
    f.createReport(c.typedName, c.problem);
    ASSERT_TRUE(f.form->EmailReport());
    const MailMessage& m = f.fake.mail.composed.at(0);
    // rfind with position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(m.subject.rfind(c.subjectStart, 0), 0u) << m.subject;
    EXPECT_NE(m.body.find("\nProblem: " + c.problemLine + "\n"), std::string::npos) << m.body;
    EXPECT_FALSE(holdsControlCharacter(m.subject)) << m.subject;
    // Checked on its own because holdsControlCharacter lets line feeds pass, which are right in
    // the body but not in a subject.
    EXPECT_EQ(m.subject.find('\n'), std::string::npos) << m.subject;
    EXPECT_FALSE(holdsControlCharacter(m.body)) << m.body;
  }
}

TEST(EmailToSupport, WithoutAMailProgramTheFileIsAttachedByHand) {
  struct Case {
    const char* name;
    std::string supportEmail;
    // Empty when the mail program would take the message, so in those cases the refusal has to
    // come from the address itself.
    std::optional<PlatformError> mailAnswer;
    const char* reason;
    // Whether the message got as far as the mail fake, which records it even when it then answers
    // with an error.
    bool composed;
  };
  const Case cases[] = {
      {"no mail program", "support@veldmark.example",
       PlatformError{ErrorKind::NotFound, "no e-mail program was found"},
       "no e-mail program was found", true},
      {"helper missing", "support@veldmark.example",
       PlatformError{ErrorKind::NotFound, "xdg-email (xdg-utils) is not installed"},
       "xdg-email (xdg-utils) is not installed", true},
      // A setting that is no plain address never reaches a command line.
      {"option as address", "--help", std::nullopt, "PROFILER_SUPPORT_EMAIL", false},
      {"two addresses", "a@b.example c@d.example", std::nullopt, "not a plain e-mail address",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.supportEmail = c.supportEmail;
    EmailFixture f(settings);
    f.fake.mail.failWith = c.mailAnswer;
    f.createReport();
    ASSERT_EQ(f.form->reportPath(), kReportPath);
    EXPECT_FALSE(f.form->EmailReport());
    EXPECT_EQ(f.fake.mail.composed.size(), c.composed ? 1u : 0u);
    ASSERT_EQ(f.toolkit.messages().size(), 1u);
    const MessageBoxRequest& message = f.toolkit.messages()[0];
    EXPECT_NE(message.text.find(kReportPath), std::string::npos) << message.text;
    EXPECT_NE(message.text.find(c.reason), std::string::npos) << message.text;
    EXPECT_NE(message.text.find("No e-mail program"), std::string::npos) << message.text;
    // The viewer is given the path of the report file, not that of its folder.
    EXPECT_EQ(f.fake.viewer.foldersOpened, std::vector<std::string>{kReportPath});
    EXPECT_NE(message.text.find("The folder that holds it is opened now"), std::string::npos)
        << message.text;
    // The button stays, for another try once a mail program is set up.
    EXPECT_TRUE(f.email().enabled());
  }
}

// The message says the folder is open only when it opened.
TEST(EmailToSupport, AFolderThatDidNotOpenIsNotSaidToBeOpen) {
  EmailFixture f;
  f.fake.mail.failWith = PlatformError{ErrorKind::NotFound, "no e-mail program was found"};
  // Both ways out fail here: no program takes the message and the folder cannot be shown, so the
  // path in the text is what still leads the user to the file.
  f.fake.viewer.folderFailure = PlatformError{ErrorKind::NotFound, "xdg-open is not installed"};
  f.createReport();
  EXPECT_FALSE(f.form->EmailReport());
  ASSERT_EQ(f.toolkit.messages().size(), 1u);
  const std::string& text = f.toolkit.messages()[0].text;
  EXPECT_NE(text.find(kReportPath), std::string::npos) << text;
  EXPECT_EQ(text.find("opened"), std::string::npos) << text;
}

TEST(EmailToSupportAddress, TellsPlainAddressesFromTheRest) {
  struct Case {
    const char* text;
    bool plain;
  };
  // Plain is narrower than valid: an apostrophe or a bar is refused although mail syntax permits
  // it. Exactly one @ is needed, with text on both sides; a host without a dot is accepted, but
  // dots at an edge or doubled, and hyphens at the edge of a host label, are not. The whole text
  // counts, so even a trailing line feed makes it fail.
  const Case cases[] = {
      {"support@veldmark.example", true},
      {"first.last+tag@mail-1.example.org", true},
      {"o'neil@example.com", false},
      {"a|b@example.com", false},
      {"x@localhost", true},
      {"", false},
      {"support", false},
      {"@example.com", false},
      {"a@", false},
      {"a@@b.example", false},
      {"a@b@c.example", false},
      {"-a@b.example", false},
      {"--help", false},
      {".a@b.example", false},
      {"a.@b.example", false},
      {"a b@c.example", false},
      {"a@b.example c@d.example", false},
      {"a@b.example\n", false},
      {"a\t@b.example", false},
      {"a@b..example", false},
      {"a@-b.example", false},
      {"a@b-.example", false},
      {"a@b.example.", false},
      {"a@b.example?attach=/etc/passwd", false},
      {"a&cc=x@b.example", false},
      {"a%40@b.example", false},
      {"a@b.example,c@d.example", false},
      {"$(id)@b.example", false},
      {"j\xC3\xA4ne@b.example", false},
      {"a@\xC3\xA4.example", false},
      {"a\x7F@b.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isPlainMailAddress(c.text), c.plain);
  }
}

using test::HeadlessRun;
using test::runHeadless;

TEST(EmailToSupportHeadless, EmailsAfterTheReportIsWritten) {
  fakes::FakePlatform fake;
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "Crashes",
                                       "--output-dir", "D:\\out", "--email"});
  EXPECT_EQ(run.exitCode, kExitWritten) << run.err;
  // Standard output carries the path and a line feed and nothing else, so a script can read it as
  // it is; what is said about the mail goes to the error stream.
  EXPECT_EQ(run.out, "D:\\out\\090305_Jane_Trouble.txt\n");
  ASSERT_EQ(fake.mail.composed.size(), 1u);
  EXPECT_EQ(fake.mail.composed[0].attachmentPath, "D:\\out\\090305_Jane_Trouble.txt");
  EXPECT_NE(run.err.find("handed to your e-mail program"), std::string::npos) << run.err;
}

TEST(EmailToSupportHeadless, SaysTheReportIsWrittenWhenNoMailProgramTakesIt) {
  fakes::FakePlatform fake;
  fake.mail.failWith = PlatformError{ErrorKind::NotFound, "no e-mail program was found"};
  HeadlessRun run = runHeadless(fake, {"--report", "--name", "Jane", "--problem", "Crashes",
                                       "--output-dir", "D:\\out", "--email"});
  // A code of its own tells a caller that only the mailing failed: the path is still printed and
  // the report stays on disk.
  EXPECT_EQ(run.exitCode, kExitNotMailed);
  EXPECT_EQ(run.out, "D:\\out\\090305_Jane_Trouble.txt\n");
  EXPECT_NE(run.err.find("D:\\out\\090305_Jane_Trouble.txt"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("The report was written"), std::string::npos) << run.err;
  // The error text must hold no carriage return, so its lines end in a bare line feed.
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
  EXPECT_EQ(fake.viewer.foldersOpened.size(), 1u);
}

TEST(EmailToSupportHeadless, NoMailWithoutAReportOrWithRead) {
  {
    fakes::FakePlatform fake;
    // Each block has its own fake, so this failure cannot reach the second run. With no report
    // written there is nothing to attach, and neither the mail program nor the folder may be
    // touched.
    fake.files.closeFailure = "No space left on device";
    HeadlessRun run =
        runHeadless(fake, {"--report", "--name", "Jane", "--problem", "x", "--email"});
    EXPECT_EQ(run.exitCode, kExitNotWritten);
    EXPECT_TRUE(fake.mail.composed.empty());
    EXPECT_TRUE(fake.viewer.foldersOpened.empty());
  }
  {
    fakes::FakePlatform fake;
    // Reading a report writes none, so the combination is refused as wrong usage and the error
    // names the option at fault.
    HeadlessRun run = runHeadless(fake, {"--read", "r.txt", "--email"});
    EXPECT_EQ(run.exitCode, kExitUsage);
    EXPECT_NE(run.err.find("--email"), std::string::npos) << run.err;
    EXPECT_TRUE(fake.mail.composed.empty());
  }
}

}  // namespace
}  // namespace profiler
