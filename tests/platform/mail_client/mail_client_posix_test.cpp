// PosixMailClient through the real xdg-email to stand-in mail programs that record what they are
// given, and against a stand-in xdg-email for the answers xdg-email can give.
#include "platform/mail_client/mail_client_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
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

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  if (separator != '\0') parts.push_back(text.substr(start));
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

void writeExecutable(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  chmod(path.c_str(), 0755);
}

// %HH to its byte; nullopt when a '%' is not followed by two hex digits.
std::optional<std::string> percentDecoded(const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size() || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0) return std::nullopt;
    out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
    i += 2;
  }
  return out;
}

// What a -compose argument means to Thunderbird: name=value pairs apart at commas. A value that
// opens with a quote right after its '=' runs to that quote where a comma or the end follows it,
// and stands as it is; any other value is percent-decoded (and stands as it is when that fails).
std::map<std::string, std::string> composeFields(const std::string& compose) {
  std::map<std::string, std::string> fields;
  size_t at = 0;
  while (at < compose.size()) {
    size_t equals = compose.find('=', at);
    size_t comma = compose.find(',', at);
    if (equals == std::string::npos || (comma != std::string::npos && comma < equals)) {
      at = comma == std::string::npos ? compose.size() : comma + 1;  // no name=: ignored
      continue;
    }
    std::string name = compose.substr(at, equals - at);
    size_t start = equals + 1;
    std::string value;
    char quote = start < compose.size() ? compose[start] : '\0';
    if (quote == '\'' || quote == '"') {
      size_t close = start + 1;
      while (close < compose.size() && !(compose[close] == quote && (close + 1 == compose.size() ||
                                                                     compose[close + 1] == ','))) {
        ++close;
      }
      value = compose.substr(start + 1, close - start - 1);
      at = close + 2;
    } else {
      size_t end = compose.find(',', start);
      if (end == std::string::npos) end = compose.size();
      std::string raw = compose.substr(start, end - start);
      value = percentDecoded(raw).value_or(raw);
      at = end + 1;
    }
    fields[name] = value;
  }
  return fields;
}

// The file a file: URL (percent-decoded) or a path names.
std::string fileNamedBy(const std::string& entry) {
  if (entry.rfind("file://", 0) != 0) return entry;
  return percentDecoded(entry.substr(7)).value_or("(not a URL: " + entry + ")");
}

// The files Thunderbird's attachment value names: a list apart at commas.
std::vector<std::string> attachedFiles(const std::string& attachment) {
  std::vector<std::string> files;
  for (const std::string& entry : splitAt(attachment, ',')) files.push_back(fileNamedBy(entry));
  return files;
}

std::vector<std::string> addresses(const std::string& to) {
  std::vector<std::string> list;
  for (const std::string& entry : splitAt(to, ',')) {
    if (!entry.empty()) list.push_back(entry);
  }
  return list;
}

std::string withoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

// What a mail program received, as it reads it.
struct Received {
  std::vector<std::string> to;
  std::string subject;
  std::string body;  // line breaks as LF
  std::vector<std::string> attachments;
  size_t fields = 0;
};

// A mailto: URI as a mail program reads it (RFC 6068): the addresses before '?', then
// name=value pairs apart at '&', each percent-decoded; attach names one file.
Received fromMailtoUri(const std::string& uri) {
  Received received;
  size_t question = uri.find('?');
  received.to = addresses(percentDecoded(uri.substr(7, question - 7)).value_or(""));
  received.fields = 1;
  if (question == std::string::npos) return received;
  for (const std::string& pair : splitAt(uri.substr(question + 1), '&')) {
    size_t equals = pair.find('=');
    std::string name = pair.substr(0, equals);
    std::string value = percentDecoded(pair.substr(equals + 1)).value_or("(undecodable)");
    if (name == "subject") received.subject = value;
    if (name == "body") received.body = withoutCr(value);
    if (name == "attach") received.attachments.push_back(fileNamedBy(value));
    ++received.fields;
  }
  return received;
}

Received fromCompose(const std::string& compose) {
  std::map<std::string, std::string> fields = composeFields(compose);
  return {addresses(fields["to"]), fields["subject"], withoutCr(fields["body"]),
          attachedFiles(fields["attachment"]), fields.size()};
}

// A private desktop set-up for the real xdg-email: the default mailto: handler is a desktop file
// whose program is the recording stand-in. Called thunderbird, xdg-email builds Thunderbird's
// -compose string for it; called anything else, xdg-email hands the URI itself to xdg-open, which
// starts it (that needs a display: a name is enough, nothing connects to it). Every variable
// xdg-email, xdg-mime or xdg-open reads to choose its way is set or removed for the test's scope.
struct XdgEmailSetUp {
  explicit XdgEmailSetUp(std::string name = "thunderbird") : program(std::move(name)) {
    namespace fs = std::filesystem;
    for (const fs::path& dir :
         {home, config, data / "applications", systemData, systemConfig, runtime, bin}) {
      fs::create_directories(dir);
    }
    writeExecutable(bin / program, kStandIn);
    std::ofstream(data / "applications" / (program + ".desktop"))
        << "[Desktop Entry]\nType=Application\nName=Stand-in mail program\nExec="
        << (bin / program).string() << " %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(config / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=" << program << ".desktop\n";
  }
  // What the stand-in received; nullopt when it was not run the way its name calls for.
  std::optional<Received> received() const {
    std::vector<std::string> argv = splitAt(readAll(log), '\0');
    if (program == "thunderbird") {
      if (argv.size() != 2 || argv[0] != "-compose") return std::nullopt;
      return fromCompose(argv[1]);
    }
    if (argv.size() != 1 || argv[0].rfind("mailto:", 0) != 0) return std::nullopt;
    return fromMailtoUri(argv[0]);
  }

  std::string program;  // the stand-in's file name
  test::TempFolder folder{"profiler-xdg-email"};
  std::filesystem::path home = folder.path() / "home";
  std::filesystem::path config = folder.path() / "config";
  std::filesystem::path data = folder.path() / "data";
  std::filesystem::path systemData = folder.path() / "system-data";
  std::filesystem::path systemConfig = folder.path() / "system-config";
  std::filesystem::path runtime = folder.path() / "runtime";
  std::filesystem::path bin = folder.path() / "bin";
  std::filesystem::path log = folder.path() / "argv";
  std::vector<std::unique_ptr<test::ScopedEnvironmentVariable>> environment = [this] {
    const std::pair<const char*, std::optional<std::string>> settings[] = {
        {"PATH", bin.string() + ":/usr/bin:/bin"},
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", config.string()},
        {"XDG_CONFIG_DIRS", systemConfig.string()},
        {"XDG_DATA_HOME", data.string()},
        {"XDG_DATA_DIRS", systemData.string()},
        {"XDG_RUNTIME_DIR", runtime.string()},
        {"XDG_CURRENT_DESKTOP", "X-Generic"},
        {"DISPLAY", program == "thunderbird" ? std::nullopt : std::optional<std::string>(":79")},
        {"PROFILER_TEST_MAIL_LOG", log.string()},
        {"PROFILER_TEST_MAIL_EXIT", std::nullopt},
        {"PROFILER_TEST_MAIL_PAUSE", std::nullopt},
        {"MAILER", std::nullopt},
        {"BROWSER", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"DESKTOP_SESSION", std::nullopt},
        {"KDE_FULL_SESSION", std::nullopt},
        {"KDE_SESSION_VERSION", std::nullopt},
        {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
        {"MATE_DESKTOP_SESSION_ID", std::nullopt},
        {"XDG_UTILS_DEBUG_LEVEL", std::nullopt},
    };
    std::vector<std::unique_ptr<test::ScopedEnvironmentVariable>> scoped;
    for (const auto& [name, value] : settings) {
      scoped.push_back(std::make_unique<test::ScopedEnvironmentVariable>(name, value));
    }
    return scoped;
  }();
};

// Texts and report paths with what echo, the shell, the -compose syntax and the URI syntax read;
// each arrives as it is, the report as exactly one file, the file itself.
void expectEveryTextAndTheReportArriveAsTheyAre(const XdgEmailSetUp& f) {
  ASSERT_EQ(access("/usr/bin/xdg-email", X_OK), 0) << "xdg-utils is not installed";
  struct Case {
    const char* name;
    std::string subject;
    std::string body;
    std::string report;  // under the test's folder
  };
  const Case cases[] = {
      {"backslashes echo reads", "Problem report from Eve\\cTRUNC, 2026-01-01",
       "Hello,\n\nfrom CORP\\carol\\n \\t \\\\ \\0101 \\x41 \\e[31m\n",
       "r/260101_Jane_Trouble.txt"},
      {"echo's options", "-n", "-e\n-E \\c\n", "r/260101_n_Trouble.txt"},
      {"compose syntax", "a',subject='forged',b='x",
       "x,attachment='/etc/passwd',y\nto='evil@example.org'\n", "r/260101_Mallory_Trouble.txt"},
      {"URI syntax", "100% & more = #1 ? +plus %41 %ZZ", "%0D%0A a&body=b&attach=/etc/passwd\n",
       "r/260101_Pct_Trouble.txt"},
      {"shell", "$(touch pwned) `touch pwned` ; | > * \"q\" 'a'", "${HOME} $PATH ~ !\n",
       "r/260101_Shell_Trouble.txt"},
      {"non-ASCII, blanks and empty lines", "  J\xC3\xA4ne \xE6\x97\xA5\xE6\x9C\xAC  ",
       "Gr\xC3\xBC\xC3\x9F"
       "e\n\n\n",
       "out dir/260101_J\xC3\xA4ne_Trouble.txt"},
      {"a quote and a comma in the report's name", "s", "b\n", "r/260101_O'Brien,_Eve_Trouble.txt"},
      {"a quote then a comma", "s", "b\n", "r/260101_it',x_Trouble.txt"},
      {"backslashes and a percent in its folder", "s", "b\n",
       "C:\\new\\table 100%25/260101_Jane_Trouble.txt"},
      {"blanks, ampersand and hash in its folder", "s", "b\n",
       "a  b&attach=x#y?/260101_Jane_Trouble.txt"},
      {"a line break and a tab in its folder", "s", "b\n", "line\nbreak\ttab/260101_J_Trouble.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path report = f.folder.path() / c.report;
    std::filesystem::create_directories(report.parent_path());
    std::ofstream(report) << "report";
    std::filesystem::remove(f.log);
    MailMessage message{"first.last+tag@mail-1.example.org", c.subject, c.body, report.string()};
    Status result = PosixMailClient().compose(message, 30s);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    std::optional<Received> received = f.received();
    if (!received) {
      ADD_FAILURE() << "the stand-in was not run as expected: " << readAll(f.log);
      continue;
    }
    const std::string raw = readAll(f.log);
    EXPECT_EQ(received->to, std::vector<std::string>{message.to}) << raw;
    EXPECT_EQ(received->subject, c.subject) << raw;
    EXPECT_EQ(received->body, c.body) << raw;
    EXPECT_EQ(received->attachments,
              std::vector<std::string>{std::filesystem::canonical(report).string()})
        << raw;
    EXPECT_EQ(received->fields, 4u) << raw;
  }
  // Nothing was run by a shell on the way.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_FALSE(std::filesystem::exists(f.home / "pwned"));
}

TEST(PosixMailClient, EveryTextAndTheReportArriveAsTheyAreAtThunderbird) {
  XdgEmailSetUp f("thunderbird");
  expectEveryTextAndTheReportArriveAsTheyAre(f);
}

TEST(PosixMailClient, EveryTextAndTheReportArriveAsTheyAreAtAMailtoHandler) {
  XdgEmailSetUp f("mail-program");
  expectEveryTextAndTheReportArriveAsTheyAre(f);
}

// Only the mail program's own "taken" counts: a failure is one however late it comes, and no
// answer within the caller's wait is no "taken" either (the helper is left to run its course).
TEST(PosixMailClient, OnlyAnAnswerOfTakenWithinTheWaitCountsAsTaken) {
  ASSERT_EQ(access("/usr/bin/xdg-email", X_OK), 0) << "xdg-utils is not installed";
  XdgEmailSetUp f;
  std::filesystem::path report = f.folder.path() / "260101_Jane_Trouble.txt";
  std::ofstream(report) << "report";
  struct Case {
    const char* name;
    const char* exitCode;
    std::optional<std::string> pause;  // seconds
    std::chrono::milliseconds bound;
    const char* failure;  // nullptr: taken
  };
  const Case cases[] = {
      {"takes it", "0", std::nullopt, 30s, nullptr},
      {"fails at once", "1", std::nullopt, 30s, "exit status 4"},
      {"takes it after a while", "0", "1", 30s, nullptr},
      // Longer than the window's wait, within the headless run's.
      {"fails after a while", "1", "4", 60s, "exit status 4"},
      {"fails after the window's wait", "1", "4", 3s, "has not answered within 3 s"},
      {"still running at the end of the wait", "0", "2", 500ms, "has not answered within 500 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path finished = f.log.string() + ".finished";
    std::filesystem::remove(f.log);
    std::filesystem::remove(finished);
    test::ScopedEnvironmentVariable exitCode("PROFILER_TEST_MAIL_EXIT", c.exitCode);
    test::ScopedEnvironmentVariable pause("PROFILER_TEST_MAIL_PAUSE", c.pause);
    Status result = PosixMailClient().compose({"a@b.example", "s", "b", report.string()}, c.bound);
    // Never stopped: a mail program that was still running goes on to its end.
    if (c.pause) {
      EXPECT_TRUE(waitFor(finished, 30s)) << "the stand-in was stopped";
    }
    EXPECT_TRUE(f.received()) << "the stand-in was not run as Thunderbird is";
    if (c.failure == nullptr) {
      EXPECT_TRUE(result.ok()) << result.error().message;
    } else if (result.ok()) {
      ADD_FAILURE() << "counted as taken; expected: " << c.failure;
    } else {
      EXPECT_EQ(result.error().kind, ErrorKind::Failed);
      EXPECT_NE(result.error().message.find(c.failure), std::string::npos)
          << result.error().message;
    }
  }
}

// A private folder with a stand-in xdg-email in bin/ ahead of the system's PATH (which the
// stand-in's sleep and mv need), the log it writes and a report to attach.
struct StandInFixture {
  explicit StandInFixture(bool installed = true)
      : bin(folder.path() / "bin"),
        log(folder.path() / "argv"),
        report(folder.path() / "260101_Jane_Trouble.txt"),
        path("PATH", bin.string() + (installed ? ":/usr/bin:/bin" : "")),
        logVariable("PROFILER_TEST_MAIL_LOG", log.string()) {
    std::filesystem::create_directory(bin);
    if (installed) writeExecutable(bin / "xdg-email", kStandIn);
    std::ofstream(report) << "report";
  }
  MailMessage message() const { return {"a@b.example", "s", "b", report.string()}; }
  test::TempFolder folder{"profiler-mail"};
  std::filesystem::path bin;
  std::filesystem::path log;
  std::filesystem::path report;
  test::ScopedEnvironmentVariable path;
  test::ScopedEnvironmentVariable logVariable;
  test::ScopedEnvironmentVariable exitCode{"PROFILER_TEST_MAIL_EXIT", std::nullopt};
  test::ScopedEnvironmentVariable pause{"PROFILER_TEST_MAIL_PAUSE", std::nullopt};
};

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
      {"4", ErrorKind::Failed, "the e-mail program failed"},
      {"5", ErrorKind::Denied, "exit status 5"},
      {"9", ErrorKind::Failed, "exit status 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    test::ScopedEnvironmentVariable exitCode("PROFILER_TEST_MAIL_EXIT", c.exitCode);
    Status result = PosixMailClient().compose(f.message(), 30s);
    if (result.ok()) {
      ADD_FAILURE() << "counted as taken";
      continue;
    }
    EXPECT_EQ(result.error().kind, c.kind);
    EXPECT_NE(result.error().message.find(c.contains), std::string::npos) << result.error().message;
  }
}

TEST(PosixMailClient, SaysWhenXdgEmailIsNotInstalled) {
  StandInFixture f(/*installed=*/false);
  Status result = PosixMailClient().compose(f.message(), 30s);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().kind, ErrorKind::NotFound);
  EXPECT_NE(result.error().message.find("xdg-email"), std::string::npos);
  EXPECT_NE(result.error().message.find("not installed"), std::string::npos);
}

// Refused before xdg-email runs: an address that would read as an option, a report that is not
// there or is no file (xdg-email checks no file named inside a URI).
TEST(PosixMailClient, RefusesWhatItCannotHandOver) {
  StandInFixture f;
  struct Case {
    const char* name;
    std::string to;
    std::filesystem::path report;
    ErrorKind kind;
  };
  const Case cases[] = {
      {"no address", "", f.report, ErrorKind::Failed},
      {"an option", "-x", f.report, ErrorKind::Failed},
      {"the help option", "--help", f.report, ErrorKind::Failed},
      {"no report", "a@b.example", f.folder.path() / "gone.txt", ErrorKind::NotFound},
      {"no report path", "a@b.example", "", ErrorKind::NotFound},
      {"a folder", "a@b.example", f.bin, ErrorKind::NotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status result = PosixMailClient().compose({c.to, "s", "b", c.report.string()}, 30s);
    EXPECT_FALSE(result.ok());
    if (!result.ok()) {
      EXPECT_EQ(result.error().kind, c.kind);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(f.log));
}

}  // namespace
}  // namespace profiler
