// Win32MailClient against the stand-in MAPI32.DLL beside the test program (fake_mapi32.cpp).
#include "platform/mail_client/mail_client_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/form_layout.h"
#include "app/main_window.h"
#include "fakes/fake_platform.h"
#include "platform/win32/text.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

// Simple MAPI answers when its window closes; the bound is for helpers that run apart.
constexpr std::chrono::milliseconds kAnyBound = std::chrono::seconds(3);

// Binary mode keeps the text-mode CR LF translation out of the comparison. A log that was never
// written reads as an empty string, so a comparison fails instead of throwing.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct MapiFixture {
  test::TempFolder folder{"profiler-mapi"};
  std::filesystem::path log = folder.path() / "call.txt";
  test::ScopedEnvironmentVariable logVariable{"PROFILER_TEST_MAPI_LOG", log.string()};
};

TEST(Win32MailClient, HandsRecipientSubjectBodyAndReportToSimpleMapi) {
  MapiFixture f;
  test::ScopedEnvironmentVariable result("PROFILER_TEST_MAPI_RESULT", "0");
  MailMessage message{"help@quellar.example",
                      "Computer Profiler for Troubleshooting: problem report from Jane, 2026-12-16",
                      "Hello,\n\nattached.\n", "C:\\Reports and more\\261216_Jane_Trouble.txt"};
  Status taken = Win32MailClient().compose(message, kAnyBound);
  ASSERT_TRUE(taken.ok()) << taken.error().message;
  // Every "\n" of the body must arrive as CR LF, which the log spells out as the characters \r\n;
  // the real newline after them ends the log's line. So the body's three newlines appear as three
  // escaped pairs. The flags are 8 + 1, and the file name is the path's last part.
  const std::string expected =
      "flags=9\n"  // MAPI_DIALOG | MAPI_LOGON_UI
      "subject=Computer Profiler for Troubleshooting: problem report from Jane, 2026-12-16\n"
      "body=Hello,\\r\\n\\r\\nattached.\\r\\n\n"
      "recipients=1\n"
      "class=1\n"  // MAPI_TO
      "name=help@quellar.example\n"
      "address=SMTP:help@quellar.example\n"
      "files=1\n"
      "path=C:\\Reports and more\\261216_Jane_Trouble.txt\n"
      "file=261216_Jane_Trouble.txt\n";
  EXPECT_EQ(readAll(f.log), expected);
}

TEST(Win32MailClient, ACodeOtherThanSuccessOrAbortMeansNoMailProgram) {
  struct Case {
    const char* code;
    bool taken;
    const char* named;
  };
  // A code with a known name is reported as name and number; 999 has none, so only the number in
  // parentheses is required.
  const Case cases[] = {
      {"0", true, ""},
      {"1", true, ""},  // MAPI_USER_ABORT: the user closed the client's window unsent
      {"2", false, "MAPI_E_FAILURE (2)"},
      {"3", false, "MAPI_E_LOGON_FAILURE (3)"},
      {"11", false, "MAPI_E_ATTACHMENT_NOT_FOUND (11)"},
      {"999", false, "(999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new folder for each case: a log left by the previous one would satisfy the existence check
    // at the end of the loop.
    MapiFixture f;
    test::ScopedEnvironmentVariable result("PROFILER_TEST_MAPI_RESULT", c.code);
    Status taken = Win32MailClient().compose({"a@b.example", "s", "b", "C:\\r.txt"}, kAnyBound);
    EXPECT_EQ(taken.ok(), c.taken);
    if (!taken.ok()) {
      EXPECT_NE(taken.error().message.find(c.named), std::string::npos) << taken.error().message;
    }
    // Holds for the failures too: the refusal came from the call's answer, not from a check made
    // before it.
    EXPECT_TRUE(std::filesystem::exists(f.log));
  }
}

TEST(Win32MailClient, APathWithoutAnAnsiFormIsRefusedBeforeTheCall) {
  // With UTF-8 as the ANSI code page the path below can be converted, so there would be nothing to
  // refuse.
  if (win32::ansiCodePage() == CP_UTF8) GTEST_SKIP() << "the ANSI code page is UTF-8";
  MapiFixture f;
  // U+4E2D has no form in the Western code pages Wine's prefix uses.
  Status taken =
      Win32MailClient().compose({"a@b.example", "s", "b", "C:\\\xE4\xB8\xAD\\r.txt"}, kAnyBound);
  EXPECT_FALSE(taken.ok());
  EXPECT_FALSE(std::filesystem::exists(f.log));
}

// The window's button through Simple MAPI: a client that takes the message, then one that answers
// a failure, which gives the fallback by hand.
TEST(Win32MailClient, TheButtonGoesThroughSimpleMapiAndFallsBackByHand) {
  MapiFixture f;
  fakes::FakePlatform fake;
  Win32MailClient mail;
  // Only the mail service is the real one; the others come from the fake. It is passed by address,
  // so the client is declared before the form and outlives it.
  Platform withMapi = fakes::servicesWith(fake, {.mail = &mail});
  MemoryToolkit toolkit;
  toolkit.build(form1Layout());
  Form1 form(toolkit, withMapi, Settings{});
  toolkit.textBox("txtName").setText("Jane");
  toolkit.textBox("txtProblem").setText("Crashes");
  toolkit.button("cmdCreate").click();
  // Both clicks below mail this report, and their checks compare against its path.
  ASSERT_EQ(form.outcome(), ReportOutcome::Written);

  {
    test::ScopedEnvironmentVariable result("PROFILER_TEST_MAPI_RESULT", "0");
    toolkit.button("cmdEmail").click();
    std::string call = readAll(f.log);
    EXPECT_NE(call.find("address=SMTP:support@veldmark.example\n"), std::string::npos) << call;
    EXPECT_NE(call.find("path=" + form.reportPath() + "\n"), std::string::npos) << call;
    // No message so far also means that the single one counted after the second click belongs to
    // the failure.
    EXPECT_TRUE(toolkit.messages().empty());
  }
  {
    test::ScopedEnvironmentVariable result("PROFILER_TEST_MAPI_RESULT", "2");
    toolkit.button("cmdEmail").click();
    ASSERT_EQ(toolkit.messages().size(), 1u);
    EXPECT_NE(toolkit.messages()[0].text.find(form.reportPath()), std::string::npos);
    EXPECT_NE(toolkit.messages()[0].text.find("MAPI_E_FAILURE (2)"), std::string::npos);
    // Exactly one entry after two clicks: the accepted message opened no folder, the failed one
    // opened the report's.
    EXPECT_EQ(fake.viewer.foldersOpened, std::vector<std::string>{form.reportPath()});
  }
}

}  // namespace
}  // namespace profiler
