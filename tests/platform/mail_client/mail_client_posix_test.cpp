// PosixMailClient against a stand-in xdg-email on PATH that records its arguments.
#include "platform/mail_client/mail_client_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

using namespace std::chrono_literals;

// Writes each argument followed by a NUL, so that blanks and line breaks stay visible, then ends
// with the status the test asks for (after a pause, when asked).
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "printf '%s\\0' \"$@\" > \"$PROFILER_TEST_MAIL_LOG.part\"\n"
    "mv \"$PROFILER_TEST_MAIL_LOG.part\" \"$PROFILER_TEST_MAIL_LOG\"\n"
    "if [ -n \"$PROFILER_TEST_MAIL_PAUSE\" ]; then\n"
    "  sleep \"$PROFILER_TEST_MAIL_PAUSE\"; : > \"$PROFILER_TEST_MAIL_LOG.finished\"\n"
    "fi\n"
    "exit \"${PROFILER_TEST_MAIL_EXIT:-0}\"\n";

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> splitAtNul(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t nul; (nul = text.find('\0', start)) != std::string::npos; start = nul + 1) {
    parts.push_back(text.substr(start, nul - start));
  }
  return parts;
}

bool waitFor(const std::filesystem::path& path, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A private folder with the stand-in in bin/ ahead of the system's PATH (which the stand-in's
// sleep and mv need), and the log it writes.
struct StandInFixture {
  explicit StandInFixture(bool installed = true)
      : bin(folder.path() / "bin"),
        log(folder.path() / "argv"),
        path("PATH", bin.string() + (installed ? ":/usr/bin:/bin" : "")),
        logVariable("PROFILER_TEST_MAIL_LOG", log.string()) {
    std::filesystem::create_directory(bin);
    if (installed) {
      std::ofstream(bin / "xdg-email") << kStandIn;
      chmod((bin / "xdg-email").c_str(), 0755);
    }
  }
  test::TempFolder folder{"profiler-mail"};
  std::filesystem::path bin;
  std::filesystem::path log;
  test::ScopedEnvironmentVariable path;
  test::ScopedEnvironmentVariable logVariable;
  test::ScopedEnvironmentVariable exitCode{"PROFILER_TEST_MAIL_EXIT", std::nullopt};
  test::ScopedEnvironmentVariable pause{"PROFILER_TEST_MAIL_PAUSE", std::nullopt};
};

TEST(PosixMailClient, PassesEveryTextAsOneArgumentWithoutAShell) {
  StandInFixture f;
  const std::string attachment = (f.folder.path() / "out dir/260101_Jane_Trouble.txt").string();
  struct Case {
    const char* name;
    MailMessage message;
  };
  const Case cases[] = {
      {"plain",
       {"support@veldmark.example", "Report from Jane", "Hello,\n\nattached.\n", attachment}},
      {"shell characters",
       {"help@example.org", "Jane \"Q\" O'Doe $(touch pwned) `touch pwned` ; & | > x *",
        "$HOME ${PATH} \\ \\\\ 'single' \"double\"\n", attachment}},
      {"leading dash", {"a@b.example", "-x --body evil", "--attach /etc/passwd", "-starts.txt"}},
      {"non-ASCII and blanks",
       {"a@b.example", "  J\xC3\xA4ne \xE6\x97\xA5\xE6\x9C\xAC  ",
        "Gr\xC3\xBC\xC3\x9F"
        "e\t\n",
        attachment}},
      {"empty texts", {"a@b.example", "", "", attachment}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(f.log);
    Status result = PosixMailClient().compose(c.message);
    ASSERT_TRUE(result.ok()) << result.error().message;
    const std::vector<std::string> expected = {
        "--utf8",       "--subject", c.message.subject,        "--body",
        c.message.body, "--attach",  c.message.attachmentPath, c.message.to};
    EXPECT_EQ(splitAtNul(readAll(f.log)), expected);
  }
  // Nothing was run by a shell on the way.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "pwned"));
}

TEST(PosixMailClient, NamesWhyNoMailProgramTookIt) {
  StandInFixture f;
  struct Case {
    const char* exitCode;
    ErrorKind kind;
    const char* contains;
  };
  const Case cases[] = {
      {"1", ErrorKind::Failed, "exit status 1"},
      {"2", ErrorKind::NotFound, "exit status 2"},
      {"3", ErrorKind::NotFound, "no e-mail program was found"},
      {"4", ErrorKind::Failed, "did not start"},
      {"5", ErrorKind::Denied, "exit status 5"},
      {"9", ErrorKind::Failed, "exit status 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    test::ScopedEnvironmentVariable exitCode("PROFILER_TEST_MAIL_EXIT", c.exitCode);
    Status result = PosixMailClient().compose({"a@b.example", "s", "b", "/tmp/r.txt"});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, c.kind);
    EXPECT_NE(result.error().message.find(c.contains), std::string::npos) << result.error().message;
  }
}

TEST(PosixMailClient, SaysWhenXdgEmailIsNotInstalled) {
  StandInFixture f(/*installed=*/false);
  Status result = PosixMailClient().compose({"a@b.example", "s", "b", "/tmp/r.txt"});
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, ErrorKind::NotFound);
  EXPECT_NE(result.error().message.find("xdg-email"), std::string::npos);
  EXPECT_NE(result.error().message.find("not installed"), std::string::npos);
}

TEST(PosixMailClient, RefusesAnAddressThatWouldReadAsAnOption) {
  StandInFixture f;
  for (const char* to : {"", "-x", "--help"}) {
    SCOPED_TRACE(to);
    Status result = PosixMailClient().compose({to, "s", "b", "/tmp/r.txt"});
    EXPECT_FALSE(result.ok());
  }
  EXPECT_FALSE(std::filesystem::exists(f.log));
}

// xdg-email waits for some mail programs until they close: past the bound the message counts as
// taken, and xdg-email is left to run, neither killed nor waited for.
TEST(PosixMailClient, LeavesAHelperRunningPastTheBound) {
  StandInFixture f;
  test::ScopedEnvironmentVariable pause("PROFILER_TEST_MAIL_PAUSE", "3");
  Status result = PosixMailClient(200ms).compose({"a@b.example", "s", "b", "/tmp/r.txt"});
  EXPECT_TRUE(result.ok());
  std::filesystem::path finished = f.log.string() + ".finished";
  EXPECT_FALSE(std::filesystem::exists(finished));
  EXPECT_TRUE(waitFor(finished, 30s)) << "the stand-in was stopped";
}

}  // namespace
}  // namespace profiler
