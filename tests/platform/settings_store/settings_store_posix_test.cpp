/*
 * Tests how application settings are read from INI files below a configuration root, from single
 * characters up to a finished report. The parsing functions get literal strings; the store gets
 * fixture folders, or temporary roots holding things such as a FIFO or a link to itself. Two
 * outcomes are kept apart: a missing file, section or setting gives an empty list or the caller's
 * default, while something in the file's place that cannot be read gives an error. The last test
 * passes a store, two list boxes and a line sink to the report writer and compares the whole text.
 */
#include "platform/settings_store/settings_store_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/form_layout.h"
#include "companion/companion_settings.h"
#include "support/temp_folder.h"
#include "toolkit/memory_toolkit.h"

namespace profiler {
namespace {

using SettingList = std::vector<StoredSetting>;
const std::string kFixtures = std::string(PROFILER_FIXTURES) + "/settings";

TEST(SettingsIni, UnescapesNamesAndValues) {
  struct Case {
    const char* name;
    std::string_view escaped;
    std::string_view text;
  };
  // Both columns are C++ literals, so a backslash in the text is written twice: "a\\tb" is four
  // characters and comes out as three, with a real tab. "\\\\t" is two backslashes and a t and
  // must give one backslash and a t; unescaping in two passes would wrongly turn that into a tab.
  const Case cases[] = {
      {"tab", "a\\tb", "a\tb"},
      {"line breaks", "one\\r\\ntwo", "one\r\ntwo"},
      {"backslash", "C:\\\\Quellar\\\\Takes", "C:\\Quellar\\Takes"},
      {"escaped backslash before t", "\\\\t", "\\t"},
      {"unknown escape kept", "C:\\Program Files", "C:\\Program Files"},
      {"lone trailing backslash", "end\\", "end\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unescapeIniText(c.escaped), c.text);
  }
}

TEST(SettingsIni, KeepsSectionsAndSettingsInFileOrder) {
  std::vector<IniSection> sections = parseSettingsIni(
      "; comment\n"
      "[Settings]\n"
      "  Version = 2.0 \n"
      "# another comment\n"
      "=no name\n"
      "[ SB [Live] ]\n"
      "Rate=44100=x\n");
  // Comment lines, with ";" or "#", add nothing, but "=no name" still counts as a setting whose
  // name is empty.
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].name, "Settings");
  // Blanks around a name are layout; a value keeps every byte after the first "=".
  EXPECT_EQ(sections[0].settings, (SettingList{{"Version", " 2.0 "}, {"", "no name"}}));
  // The section name runs up to the last "]" of the line and keeps its blanks, unlike a setting's
  // name.
  EXPECT_EQ(sections[1].name, " SB [Live] ");
  EXPECT_EQ(sections[1].settings, (SettingList{{"Rate", "44100=x"}}));
}

/// A configuration root made at run time for cases a fixture file cannot hold.
class TemporaryRoot {
 public:
  const std::string& path() const { return path_; }
  // Binary mode keeps line ends and stray bytes as given. The stream is a temporary, so it is
  // closed, and the content written out, by the end of the statement.
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << content;
  }

 private:
  test::TempFolder folder_{"settings-store-test"};
  // Members are initialised in the order they are declared, so folder_ has to stay above path_,
  // which is taken from it.
  std::string path_ = folder_.string();
};

TEST(PosixSettingsStore, ReadsWhatItCanOfDamagedFiles) {
  TemporaryRoot fifo;
  // Nothing ever writes to this FIFO. A plain blocking open for reading would wait for a writer
  // and hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((fifo.path() + "/Quellar.ini").c_str(), 0600), 0);
  TemporaryRoot huge;
  const std::string megabyte(1024 * 1024, 'x');
  // The setting after the huge line shows that reading goes on past it and that the value is not
  // cut.
  huge.write("Quellar.ini", "[Settings]\nBig=" + megabyte + "\nAfter=1\n");
  TemporaryRoot loop;
  // The relative target is looked up in the link's own folder, so the link leads back to itself.
  // Following it fails with a loop error, not with "no such file", which is why the case below
  // expects an error and not an empty list.
  ASSERT_EQ(::symlink("Quellar.ini", (loop.path() + "/Quellar.ini").c_str()), 0);
  TemporaryRoot missing;

  struct Case {
    const char* name;
    std::string root;
    bool readable;
    SettingList settings;
  };
  const std::string damaged = kFixtures + "/damaged/";
  // The readable flag tells the outcomes apart: with true and an empty list the store answered
  // that there are no settings, with false it must report an error. A repeated name stays in the
  // list each time it is stored, in file order.
  const std::vector<Case> cases = {
      {"CR LF line ends", damaged + "crlf", true, {{"Treg", "1"}, {"Skin", "Classic"}}},
      {"byte-order mark", damaged + "byte-order-mark", true, {{"Treg", "1"}}},
      {"no trailing newline",
       damaged + "no-trailing-newline",
       true,
       {{"Treg", "1"}, {"Skin", "Classic"}}},
      {"line without =",
       damaged + "line-without-equals",
       true,
       {{"Treg", "1"}, {"Skin", "Classic"}}},
      {"duplicate names and sections",
       damaged + "duplicates",
       true,
       {{"Skin", "Classic"}, {"Skin", "Modern"}, {"Treg", "1"}}},
      {"settings before the first section",
       damaged + "before-first-section",
       true,
       {{"Treg", "1"}}},
      {"empty file", damaged + "empty", true, {}},
      {"file name in other letter case", damaged + "other-letter-case-file", true, {{"Treg", "1"}}},
      {"no file", missing.path(), true, {}},
      {"no configuration folder", missing.path() + "/absent", true, {}},
      {"a folder in the file's place", damaged + "directory-in-its-place", false, {}},
      {"a FIFO in the file's place", fifo.path(), false, {}},
      {"a link to itself", loop.path(), false, {}},
      {"a 1 MB value", huge.path(), true, {{"Big", megabyte}, {"After", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PosixSettingsStore store(c.root);
    Expected<SettingList> settings = store.readSection("Quellar", "Settings");
    // An ASSERT leaves the whole test, so the cases after a mismatch do not run. It has to stop
    // here, because the branches below take the value or the error out of the result without
    // asking again.
    ASSERT_EQ(settings.ok(), c.readable);
    if (c.readable) {
      EXPECT_EQ(*settings, c.settings);
    } else {
      EXPECT_FALSE(settings.error().message.empty());
    }
  }
}

TEST(PosixSettingsStore, FindsTheSettingsAmidBinaryGarbage) {
  PosixSettingsStore store(kFixtures + "/damaged/binary-garbage");
  Expected<SettingList> settings = store.readSection("Quellar", "Settings");
  ASSERT_TRUE(settings.ok());
  // The garbage around it may parse into entries of its own, so the test looks for the one known
  // setting and does not compare the whole list.
  EXPECT_NE(std::find(settings->begin(), settings->end(), StoredSetting{"Kept", "yes"}),
            settings->end());
}

// The store's answer for a file its user may not read, as a user who is not root: root reads every
// file, so as root the question is asked by a child that has dropped to the "nobody" account.
ErrorKind unreadableFileError(const std::string& root) {
  // An empty optional means the file was read after all. The store is made inside the lambda, so
  // in the child both making it and reading happen after root's rights are gone.
  auto ask = [&] {
    PosixSettingsStore store(root);
    Expected<SettingList> settings = store.readSection("Quellar", "Settings");
    return settings.ok() ? std::optional<ErrorKind>() : settings.error().kind;
  };
  // A successful read is turned into Failed, which the caller's comparison with Denied then
  // rejects.
  if (::geteuid() != 0) return ask().value_or(ErrorKind::Failed);
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  // The child leaves through _exit on both paths, so it neither runs the remaining tests a second
  // time nor flushes output buffers copied from the parent.
  if (child == 0) {
    // The group goes first: once the user ID has changed, the process may no longer change its
    // group. Real, effective and saved IDs are all set, so root cannot be taken back.
    if (::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0) {
      ::_exit(100);
    }
    // The exit status carries the answer to the parent: the number of the error kind as it is, 100
    // if the rights could not be dropped, 101 if the read succeeded. This needs the numbers of the
    // kinds to stay below 100.
    std::optional<ErrorKind> kind = ask();
    ::_exit(kind ? static_cast<int>(*kind) : 101);
  }
  int status = 0;
  // WEXITSTATUS has a meaning only after a normal exit, so a failed fork or a child ended by a
  // signal is sorted out first.
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child that drops to nobody did not run";
    return ErrorKind::Failed;
  }
  EXPECT_LT(WEXITSTATUS(status), 100) << "100: could not drop to nobody; 101: the file was read";
  return static_cast<ErrorKind>(WEXITSTATUS(status));
}

TEST(PosixSettingsStore, AFileItMayNotReadIsAnError) {
  TemporaryRoot root;
  root.write("Quellar.ini", "[Settings]\nTreg=1\n");
  // The folder may be entered by anyone; only the file is closed.
  ::chmod(root.path().c_str(), 0755);
  ::chmod((root.path() + "/Quellar.ini").c_str(), 0);
  // A closed file must not pass for a missing one, which would read as an empty section without an
  // error.
  EXPECT_EQ(unreadableFileError(root.path()), ErrorKind::Denied);
}

TEST(PosixSettingsStore, ReadsOneSettingWithADefault) {
  struct Case {
    const char* name;
    std::string_view application, section, setting;
    std::string expected;
  };
  // The path case would lead back to the real fixture if it were joined to the root:
  // ".../settings" plus "../settings/Quellar" names the same file as "Quellar" does. Getting
  // "none" shows that such a name is not followed.
  const Case cases[] = {
      {"stored", "Quellar", "Settings", "Treg", "QL1-4471-2209"},
      {"application and section in other letter case", "QUELLAR", "settings", "Treg",
       "QL1-4471-2209"},
      {"setting name in other letter case", "Quellar", "Settings", "treg", "QL1-4471-2209"},
      {"setting name in capitals", "Quellar", "Settings", "TREG", "QL1-4471-2209"},
      {"no such setting", "Quellar", "Settings", "Missing", "none"},
      {"no such section", "Quellar", "Elsewhere", "Treg", "none"},
      {"no such application", "Quellar III", "Settings", "Treg", "none"},
      {"a path is no application", "../settings/Quellar", "Settings", "Treg", "none"},
      {"backslashes unescaped", "Quellar", "Settings", "LastFile", "C:\\My Documents\\song.qlr"},
  };
  PosixSettingsStore store(kFixtures);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Expected<std::string> value = store.readSetting(c.application, c.section, c.setting, "none");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, c.expected);
  }
  // This file stores Skin twice, Classic before Modern; the first one answers. An error would show
  // as the empty string from valueOr and fail the comparison.
  PosixSettingsStore duplicates(kFixtures + "/damaged/duplicates");
  EXPECT_EQ(duplicates.readSetting("Quellar", "Settings", "Skin", "").valueOr(""), "Classic");
}

TEST(PosixSettingsStore, ConfigurationRootFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    std::optional<std::string> root;
  };
  // Unset, empty and relative values of the variable all fall back to .config in the home folder.
  // With both pointers null there is no root at all, told by an empty optional and not by an empty
  // path.
  const Case cases[] = {
      {"variable set", "/srv/conf", "/home/jane", "/srv/conf"},
      {"variable unset", nullptr, "/home/jane", "/home/jane/.config"},
      {"variable empty", "", "/home/jane", "/home/jane/.config"},
      {"relative variable ignored", "conf", "/home/jane", "/home/jane/.config"},
      {"no home either", nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(configRootFrom(c.xdgConfigHome, c.home), c.root);
  }
  // A store without a root still answers with the caller's default. Since valueOr would turn an
  // error into the empty string, "none" can only come from a successful read.
  PosixSettingsStore noRoot(std::nullopt);
  EXPECT_EQ(noRoot.readSetting("Quellar", "Settings", "Treg", "none").valueOr(""), "none");
}

TEST(PosixSettingsStore, FixtureFilesGiveTheReportSections) {
  PosixSettingsStore store(kFixtures);
  MemoryToolkit toolkit;
  // The form is built first so that the list boxes can be looked up by name below.
  toolkit.build(form1Layout());
  std::string report;
  writeCompanionSettings(
      store, toolkit.listBox("ListSP2"), toolkit.listBox("ListSP1"),
      [&](const ReportLine& line) { report.append(line.text()).append("\r\n"); });
  // The sink adds CR LF to each line, so a line break inside a value would look like a new line.
  // The expected text has \x09, \x0D and \x0A spelled out as plain characters, which keeps one
  // setting to a line and one tab between name and value.
  EXPECT_EQ(report,
            "\r\n\r\n***** Quellar II Settings ******\r\n\r\n\r\n"
            "Version\t2.0.3\r\n"
            "SoundCardName\tSB Live! Wave Device\r\n"
            "RecordPath\tC:\\Quellar\\Takes\r\n"
            "soundcardname\tNot a sound card setting\r\n"
            "Comment\tfirst\\x09second\r\n"
            "\r\n\r\n***** Quellar II Sound Card Settings ******\r\n\r\n\r\n"
            "SampleRate\t44100\r\n"
            "Channels\t2\r\n"
            "Notes\tline one\\x0D\\x0Aline two\r\n"
            "\r\n\r\n***** Quellar 1.x Settings ******\r\n\r\n\r\n"
            "Treg\tQL1-4471-2209\r\n"
            "Skin\tClassic\r\n"
            "LastFile\tC:\\My Documents\\song.qlr\r\n");
  // Five and three are the settings of the first two report sections, without the headings; the
  // 1.x settings are in neither count.
  EXPECT_EQ(toolkit.listBox("ListSP2").count(), 5);
  EXPECT_EQ(toolkit.listBox("ListSP1").count(), 3);
}

}  // namespace
}  // namespace profiler
