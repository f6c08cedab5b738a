/*
 * Checks that PosixEnvironment finds variables under any letter case and answers for Windows names
 * that Linux does not set. The tests work on the real process environment, which all code in the
 * test program shares. Single variables go through ScopedEnvironmentVariable, while the table test
 * takes an EnvironmentSnapshot, clears the names involved, sets those of the case and only then
 * asks.
 */
#include "platform/environment/environment_posix.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/expected_value.h"
#include "support/scoped_environment.h"

// The null-terminated array of NAME=value strings. It is declared outside the namespace because
// inside it would name a different object.
extern char** environ;

namespace profiler {
namespace {

TEST(PosixEnvironment, MatchesNamesWithoutRegardToCase) {
  test::ScopedEnvironmentVariable mixed("ProfilerTestVariable", "mixed");
  PosixEnvironment environment;
  EXPECT_EQ(test::valueOf(environment.get("ProfilerTestVariable")), "mixed");
  EXPECT_EQ(test::valueOf(environment.get("profilertestvariable")), "mixed");
  EXPECT_EQ(test::valueOf(environment.get("PROFILERTESTVARIABLE")), "mixed");
  // Now two variables differ only in case, and the exact spelling must win. The same
  // PosixEnvironment has to see this later change, so it cannot answer from a copy made at
  // construction.
  test::ScopedEnvironmentVariable exact("PROFILERTESTVARIABLE", "exact");
  EXPECT_EQ(test::valueOf(environment.get("PROFILERTESTVARIABLE")), "exact");
  // Set but empty is an answer, not a missing variable.
  test::ScopedEnvironmentVariable empty("ProfilerEmpty", "");
  EXPECT_EQ(test::valueOf(environment.get("profilerempty")), "");
}

TEST(PosixEnvironment, AVariableThatIsNotSetIsNotFoundWithAReason) {
  test::ScopedEnvironmentVariable notSet("ProfilerTestVariableNotSet", std::nullopt);
  PosixEnvironment environment;
  Expected<std::string> answer = environment.get("ProfilerTestVariableNotSet");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().kind, ErrorKind::NotFound);
  EXPECT_FALSE(answer.error().message.empty());
}

// Restores the whole environment when it goes.
class EnvironmentSnapshot {
 public:
  // Copies the text, because the pointers in environ need not outlive later changes.
  EnvironmentSnapshot() {
    for (char** entry = environ; *entry != nullptr; ++entry) saved_.emplace_back(*entry);
  }
  // Clearing first also removes variables added since the snapshot, which setting the old ones
  // again would leave behind.
  ~EnvironmentSnapshot() {
    clearenv();
    for (const std::string& entry : saved_) {
      // Splits at the first equals sign, as a value may hold more: A=b=c gives A and b=c.
      size_t equals = entry.find('=');
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
  }
  /// Removes every variable whose name equals `name` without regard to case.
  static void removeAnyCase(const std::string& name) {
    // Names are collected before any is removed, since unsetenv moves the entries of the array
    // being walked and the loop could skip some.
    std::vector<std::string> doomed;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string text = *entry;
      std::string key = text.substr(0, text.find('='));
      if (strcasecmp(key.c_str(), name.c_str()) == 0) doomed.push_back(key);
    }
    for (const std::string& key : doomed) unsetenv(key.c_str());
  }

 private:
  std::vector<std::string> saved_;
};

TEST(PosixEnvironment, StandsInForWindowsVariablesLinuxDoesNotSet) {
  utsname host{};
  ASSERT_EQ(uname(&host), 0);
  // The result lies in storage that a later getpwuid may overwrite, so the table below keeps its
  // own copy of the name.
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  const std::string processors = std::to_string(sysconf(_SC_NPROCESSORS_ONLN));

  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> set;  // after the Windows names are removed
    const char* asked;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"temp from TMPDIR", {{"TMPDIR", "/var/tmp/work"}}, "temp", "/var/tmp/work"},
      {"temp defaults to /tmp", {}, "temp", "/tmp"},
      {"an empty TMPDIR counts as unset", {{"TMPDIR", ""}}, "Temp", "/tmp"},
      {"a set TEMP wins", {{"TEMP", "/scratch"}, {"TMPDIR", "/var/tmp"}}, "temp", "/scratch"},
      {"os is the kernel's name", {}, "os", std::string(host.sysname)},
      {"username from USER", {{"USER", "alice"}, {"LOGNAME", "bob"}}, "username", "alice"},
      {"username from LOGNAME", {{"LOGNAME", "bob"}}, "USERNAME", "bob"},
      {"username from the account", {}, "username", std::string(account->pw_name)},
      {"system drive", {}, "systemdrive", "/"},
      {"system drive, Windows spelling", {}, "SystemDrive", "/"},
      {"windows folder", {}, "windir", "/usr"},
      {"processors online", {}, "Number_Of_Processors", processors},
      {"a set variable is answered as set", {{"windir", "/opt/os"}}, "WINDIR", "/opt/os"},
      {"other names stay unset", {}, "ProgramFiles", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case and before the removals, so every case starts from the original
    // environment.
    EnvironmentSnapshot snapshot;
    // The Linux sources go as well as the Windows names; otherwise the host's own USER or TMPDIR
    // would answer the cases that expect a default.
    for (const char* name : {"temp", "tmpdir", "os", "username", "user", "logname", "systemdrive",
                             "windir", "number_of_processors", "programfiles"}) {
      EnvironmentSnapshot::removeAnyCase(name);
    }
    for (const auto& [name, value] : c.set) setenv(name, value, 1);
    PosixEnvironment environment;
    EXPECT_EQ(test::valueOf(environment.get(c.asked)), c.expected);
  }
}

}  // namespace
}  // namespace profiler
