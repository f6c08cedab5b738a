#include "platform/text_file/text_file_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "support/command_output.h"
#include "support/temp_folder.h"

namespace profiler {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Reads bytes without changing line ends. A file that cannot be opened gives an empty string, so a
// comparison with the expected text fails without an exception.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class PosixTextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<test::TempFolder>("profiler-files");
    folder_ = temp_->path();
  }
  void TearDown() override { temp_.reset(); }
  /// Names in the folder other than those given: a temporary file left behind shows here.
  std::vector<std::string> othersThan(std::initializer_list<std::string> expected) {
    std::vector<std::string> others;
    // Looks at the folder's direct entries only, in no particular order; the tests use just the
    // number of names.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        others.push_back(name);
      }
    }
    return others;
  }
  // Owns the folder; folder_ is merely its path and is set again from it for each test.
  std::unique_ptr<test::TempFolder> temp_;
  fs::path folder_;
};

TEST_F(PosixTextFilesTest, ReplacesWhateverHasTheNameOnlyWhenPlacedWhole) {
  struct Case {
    const char* name;
    void (*plant)(const fs::path& at, const fs::path& victim);
  };
  const Case cases[] = {
      {"an earlier, longer report",
       [](const fs::path& at, const fs::path&) {
         std::ofstream(at) << "an older, longer report that must go entirely";
       }},
      {"a link to another file",
       [](const fs::path& at, const fs::path& victim) { fs::create_symlink(victim, at); }},
      {"a link to nothing",
       [](const fs::path& at, const fs::path& victim) {
         fs::create_symlink(victim.string() + "-created", at);
       }},
      {"a named pipe", [](const fs::path& at, const fs::path&) { mkfifo(at.c_str(), 0600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_ / "report.txt";
    const fs::path victim = folder_ / "victim";
    fs::remove(path);
    std::ofstream(victim) << "someone else's";
    c.plant(path, victim);

    PosixTextFiles files;
    const std::string text = "Name:\tJürgen\r\n" + std::string("\xff\xfe", 2);
    Placement placed = files.placeFiles({{path.string(), text}});
    ASSERT_FALSE(placed.failure) << placed.failure->message;
    EXPECT_EQ(placed.placed, 1u);

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_EQ(readAll(path), std::string("Name:\tJürgen\r\n\xff\xfe", 17));
    EXPECT_EQ(readAll(victim), "someone else's");
    EXPECT_FALSE(fs::exists(victim.string() + "-created"));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "owner-only";
    EXPECT_TRUE(othersThan({"report.txt", "victim"}).empty());
  }
}

TEST_F(PosixTextFilesTest, PlacesFilesInTheirOrderAndRemovesANameWithoutText) {
  const fs::path text = folder_ / "report.txt";
  const fs::path json = folder_ / "report.json";
  std::ofstream(text) << "old text";
  std::ofstream(json) << "old json";
  PosixTextFiles files;
  Placement placed = files.placeFiles({{json.string(), std::nullopt}, {text.string(), "new text"}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_EQ(placed.placed, 2u);
  EXPECT_EQ(readAll(text), "new text");
  EXPECT_FALSE(fs::exists(json));

  placed = files.placeFiles({{json.string(), std::nullopt},
                             {text.string(), "newer text"},
                             {json.string(), "newer json"}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_EQ(placed.placed, 3u);
  EXPECT_EQ(readAll(text), "newer text");
  EXPECT_EQ(readAll(json), "newer json");
  EXPECT_TRUE(othersThan({"report.txt", "report.json"}).empty());
}

TEST_F(PosixTextFilesTest, AFailedPlacementChangesNoNameAndSaysWhatBecameOfItsTemporary) {
  const fs::path path = folder_ / "report.txt";
  std::ofstream(path) << "an earlier good report";
  PosixTextFiles files;

  // A file-size limit stands for a full disk: the write fails with EFBIG.
  rlimit previousLimit{};
  getrlimit(RLIMIT_FSIZE, &previousLimit);
  auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = previousLimit;
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  Placement placed = files.placeFiles({{path.string(), std::string(64 * 1024, 'x')}});
  setrlimit(RLIMIT_FSIZE, &previousLimit);
  signal(SIGXFSZ, previousHandler);

  ASSERT_TRUE(placed.failure);
  EXPECT_EQ(placed.placed, 0u);
  const std::string& message = placed.failure->message;
  EXPECT_NE(message.find("writing report.txt"), std::string::npos) << message;
  EXPECT_NE(message.find("too large"), std::string::npos) << message;
  EXPECT_NE(message.find(".computer-profiler-report-"), std::string::npos) << message;
  EXPECT_NE(message.find("was removed"), std::string::npos) << message;
  EXPECT_EQ(readAll(path), "an earlier good report");
  EXPECT_TRUE(othersThan({"report.txt"}).empty());

  // A folder at the second name: the first name has changed, the second's temporary is gone.
  fs::create_directories(folder_ / "taken" / "inside");
  placed = files.placeFiles({{path.string(), "new"}, {(folder_ / "taken").string(), "x"}});
  ASSERT_TRUE(placed.failure);
  EXPECT_EQ(placed.placed, 1u);
  EXPECT_NE(placed.failure->message.find("renaming to taken"), std::string::npos)
      << placed.failure->message;
  EXPECT_NE(placed.failure->message.find("was removed"), std::string::npos)
      << placed.failure->message;
  EXPECT_EQ(readAll(path), "new");
  EXPECT_TRUE(fs::is_directory(folder_ / "taken" / "inside"));
  EXPECT_TRUE(othersThan({"report.txt", "taken"}).empty());
}

TEST_F(PosixTextFilesTest, ReportsWhyAFileCannotBePlaced) {
  PosixTextFiles files;
  Placement missingFolder = files.placeFiles({{(folder_ / "no" / "report.txt").string(), "x"}});
  ASSERT_TRUE(missingFolder.failure);
  EXPECT_EQ(missingFolder.failure->kind, ErrorKind::NotFound);
  EXPECT_NE(missingFolder.failure->message.find("report.txt"), std::string::npos);
}

TEST_F(PosixTextFilesTest, TheNextPlacementRemovesTheTemporariesOfInterruptedRuns) {
  // What a run killed between writing and renaming leaves; and an old file of another name.
  const fs::path leftover = folder_ / ".computer-profiler-report-AbC123";
  std::ofstream(leftover) << "half a report";
  const fs::path other = folder_ / ".computer-profiler-settings";
  std::ofstream(other) << "not ours";
  PosixTextFiles files;
  Placement placed = files.placeFiles({{(folder_ / "report.txt").string(), "whole"}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(PosixTextFilesTest, RunsAtOnceEachPutTheirWholePairInPlace) {
  // Each pair's halves name their writer: a text of one and a JSON of another would show. The
  // runs of a round start together, so that their steps would mix without the folder's turn.
  const std::string text = (folder_ / "report.txt").string();
  const std::string json = (folder_ / "report.json").string();
  int mixed = 0;
  for (int round = 0; round < 20; ++round) {
    std::latch start(4);
    std::vector<std::thread> runs;
    for (int writer = 0; writer < 4; ++writer) {
      runs.emplace_back([&, writer] {
        PosixTextFiles files;
        const std::string who = std::to_string(round) + "." + std::to_string(writer);
        start.arrive_and_wait();
        files.placeFiles({{json, std::nullopt}, {text, who}, {json, who}});
      });
    }
    for (std::thread& run : runs) run.join();
    if (readAll(text) != readAll(json)) ++mixed;
  }
  EXPECT_EQ(mixed, 0) << "rounds that ended with a text of one run and a JSON of another";
  EXPECT_TRUE(othersThan({"report.txt", "report.json"}).empty());
}

TEST_F(PosixTextFilesTest, FileNameLimitOfTheFolder) {
  PosixTextFiles files;
  FileNameLimit limit = files.fileNameLimit(folder_.string());
  // getconf(1) asks the folder's file system, as the system's own tool.
  std::vector<std::string> nameMax =
      test::commandLines("getconf NAME_MAX '" + folder_.string() + "'");
  ASSERT_EQ(nameMax.size(), 1u);
  EXPECT_EQ(std::to_string(limit.longest), nameMax.front());
  EXPECT_EQ(limit.unit, FileNameLimit::Unit::Utf8Bytes);
  // A folder that does not exist still gets an answer, 255, and not an error.
  EXPECT_EQ(files.fileNameLimit((folder_ / "missing").string()).longest, 255u);
}

TEST_F(PosixTextFilesTest, ReadWholeGivesTheBytesUnchangedOrWhyNot) {
  // The suffix makes a std::string, so the null is a counted byte like the others and does not end
  // the text. Neither it, nor the byte that is not valid UTF-8, nor the CR LF may be changed or
  // dropped.
  const std::string bytes = "Name:\tZo\xEB\r\n"s + '\0' + "\xEF\xBB\xBF\n";
  std::ofstream(folder_ / "report.txt", std::ios::binary) << bytes;
  PosixTextFiles files;
  // The limit is inclusive: the content is 16 bytes long and a limit of 16 reads it, while 15, in
  // the first case below, is refused.
  auto read = files.readWhole((folder_ / "report.txt").string(), bytes.size());
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(*read, bytes);

  struct Case {
    const char* name;
    std::string path;
    std::size_t limit;
    const char* says;
  };
  const Case cases[] = {
      {"one byte over the limit", (folder_ / "report.txt").string(), bytes.size() - 1,
       "larger than"},
      {"no such file", (folder_ / "missing.txt").string(), 100, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto failed = files.readWhole(c.path, c.limit);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find(c.says), std::string::npos) << failed.error().message;
  }
}

TEST_F(PosixTextFilesTest, ReadWholeReadsRegularFilesOnlyAndNeverWaits) {
  const fs::path pipe = folder_ / "pipe.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* says;
  };
  // The two devices need a check of the file's type: /dev/zero would go on until the limit, and
  // /dev/null would pass for an empty file.
  const Case cases[] = {
      {"a named pipe that nothing writes to", pipe.string(), "not a regular file"},
      {"a folder", folder_.string(), "is a folder"},
      {"a device without end", "/dev/zero", "not a regular file"},
      {"an empty device", "/dev/null", "not a regular file"},
  };
  PosixTextFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The read runs on a thread of its own so that the test can notice a hang and report it.
    auto reading = std::async(std::launch::async, [&] { return files.readWhole(c.path, 1000); });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "readWhole is still waiting";
      // A writer that comes and goes lets a read that waits for one end.
      int writer = ::open(c.path.c_str(), O_WRONLY | O_NONBLOCK);
      // The non-blocking open fails at once if nobody has the pipe open for reading, so there may
      // be no descriptor to close.
      if (writer >= 0) ::close(writer);
    }
    auto failed = reading.get();
    EXPECT_FALSE(failed.ok());
    if (!failed.ok()) {
      EXPECT_NE(failed.error().message.find(c.says), std::string::npos) << failed.error().message;
    }
  }
}

TEST(PosixTextFiles, CreateDirectoryMakesOneLevel) {
  test::TempFolder folder("text-files-mkdir");
  const std::filesystem::path base = folder.path() / "made";
  PosixTextFiles files;
  EXPECT_TRUE(files.createDirectory(base.string()).ok());
  EXPECT_TRUE(std::filesystem::is_directory(base));
  // Finding the folder already there is a failure, which lets a caller tell a new folder from an
  // old one.
  Status again = files.createDirectory(base.string());
  EXPECT_FALSE(again.ok());
  // Here the parent is missing as well. One call makes one level, so the error is NotFound and no
  // folder is made in between.
  Status nested = files.createDirectory((base / "missing" / "child").string());
  ASSERT_FALSE(nested.ok());
  EXPECT_EQ(nested.error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace profiler
