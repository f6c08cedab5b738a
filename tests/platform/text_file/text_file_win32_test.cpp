#include "platform/text_file/text_file_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace profiler {
namespace {

// The UTF-8 byte order mark. It is expected only where the text could not be written in the code
// page, so its presence tells the two encodings apart.
const std::string kBom = "\xEF\xBB\xBF";

// The choice is made for the whole text: one character without a form in the code page turns
// everything into UTF-8 behind a mark. With 1250, U+0141 has the form A3 and the text stays ANSI;
// with 1252 it has none, so the same input keeps its bytes C5 81 after the mark. Code page 65001
// and empty text get no mark.
TEST(WindowsReportBytes, AnsiWhenEveryCharacterHasAFormElseUtf8WithBom) {
  struct Case {
    const char* name;
    std::string utf8;
    unsigned codePage;
    std::string expected;
  };
  const Case cases[] = {
      {"plain ASCII", "Name:\tJane\r\n", 1252, "Name:\tJane\r\n"},
      {"Western letter in 1252", "J\xC3\xBCrgen", 1252, "J\xFCrgen"},
      {"Polish letter has no 1252 form", "\xC5\x81ukasz", 1252, kBom + "\xC5\x81ukasz"},
      {"no best-fit look-alike",
       "a\xC5\x82"
       "b",
       1252,
       kBom + "a\xC5\x82"
              "b"},
      {"Polish letter in 1250", "\xC5\x81ukasz", 1250, "\xA3ukasz"},
      {"Japanese in 932", "\xE6\x97\xA5\xE6\x9C\xAC", 932, "\x93\xFA\x96\x7B"},
      {"UTF-8 code page keeps the text", "\xC5\x81ukasz", 65001, "\xC5\x81ukasz"},
      {"invalid UTF-8 becomes U+FFFD",
       std::string("a\xFF"
                   "b"),
       1252,
       kBom + "a\xEF\xBF\xBD"
              "b"},
      {"empty", "", 1252, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowsReportBytes(c.utf8, c.codePage), c.expected);
  }
}

class Win32TextFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<test::TempFolder>("profiler-files");
    folder_ = temp_->path();
  }
  void TearDown() override { temp_.reset(); }
  std::unique_ptr<test::TempFolder> temp_;
  // Binary mode matters here: in text mode Windows would turn each CR LF into LF and the byte
  // comparisons would no longer show what is on disk.
  std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  /// Names in the folder other than those given: a temporary file left behind shows here.
  std::vector<std::string> othersThan(std::initializer_list<std::string> expected) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        others.push_back(name);
      }
    }
    return others;
  }
  std::filesystem::path folder_;
};

TEST_F(Win32TextFilesTest, PlacesTheFilesInTheirOrderInPlaceOfOlderOnes) {
  const auto text = folder_ / "report.txt";
  const auto json = folder_ / "report.json";
  std::ofstream(text) << "an older, longer report that must go away entirely";
  std::ofstream(json) << "an older JSON";
  Win32TextFiles files;
  Placement placed = files.placeFiles(
      {{json.string(), std::nullopt}, {text.string(), "Name:\tJane\r\nTriggers:\tStart\r\n"}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_EQ(placed.placed, 2u);
  EXPECT_EQ(readAll(text), "Name:\tJane\r\nTriggers:\tStart\r\n");
  EXPECT_FALSE(std::filesystem::exists(json));

  placed = files.placeFiles(
      {{json.string(), std::nullopt}, {text.string(), "new"}, {json.string(), "{}\n"}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_EQ(placed.placed, 3u);
  EXPECT_EQ(readAll(text), "new");
  EXPECT_EQ(readAll(json), "{}\n");
  EXPECT_TRUE(othersThan({"report.txt", "report.json"}).empty());
}

TEST_F(Win32TextFilesTest, NonAsciiFileNamesAndMissingFolders) {
  Win32TextFiles files;
  const std::string name = (folder_ / "report").string() + "-\xC5\x81ukasz.txt";
  Placement placed = files.placeFiles({{name, ""}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_TRUE(
      std::filesystem::exists(folder_ / std::filesystem::u8path("report-\xC5\x81ukasz.txt")));

  Placement missing = files.placeFiles({{(folder_ / "no" / "report.txt").string(), "x"}});
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->kind, ErrorKind::NotFound);
  EXPECT_NE(missing.failure->message.find("report.txt"), std::string::npos);
}

TEST_F(Win32TextFilesTest, CreateDirectoryMakesOneLevel) {
  Win32TextFiles files;
  const std::string made = (folder_ / "made").string() + "-\xC5\x81";
  EXPECT_TRUE(files.createDirectory(made).ok());
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / std::filesystem::u8path("made-\xC5\x81")));
  // A folder that already exists is an error, not a silent success.
  EXPECT_FALSE(files.createDirectory(made).ok());
  // Only the last part of the path is created. With its parent missing the call fails with
  // NotFound instead of making both levels.
  Status nested = files.createDirectory((folder_ / "missing" / "child").string());
  ASSERT_FALSE(nested.ok());
  EXPECT_EQ(nested.error().kind, ErrorKind::NotFound);
}

TEST_F(Win32TextFilesTest, AFailedRenameSaysItsTemporaryWentAndLeavesNoneBehind) {
  const auto path = folder_ / "report.txt";
  std::ofstream(path) << "an earlier good report";
  // What a killed run leaves, and a file of another program that looks alike.
  std::ofstream(folder_ / "~computer-profiler-4242-1-0.tmp") << "half a report";
  std::ofstream(folder_ / "~computer-profiler.ini") << "not ours";
  Win32TextFiles files;

  // A folder at the second name cannot be replaced: the first name has changed, no more.
  std::filesystem::create_directories(folder_ / "taken" / "inside");
  Placement placed =
      files.placeFiles({{path.string(), "new"}, {(folder_ / "taken").string(), "text"}});
  ASSERT_TRUE(placed.failure);
  EXPECT_EQ(placed.placed, 1u);
  EXPECT_NE(placed.failure->message.find("renaming to taken"), std::string::npos)
      << placed.failure->message;
  EXPECT_NE(placed.failure->message.find("was removed"), std::string::npos)
      << placed.failure->message;
  EXPECT_EQ(readAll(path), "new");
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "taken" / "inside"));
  EXPECT_TRUE(othersThan({"report.txt", "taken", "~computer-profiler.ini"}).empty());
}

TEST_F(Win32TextFilesTest, RunsAtOnceEachPutTheirWholePairInPlace) {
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
        Win32TextFiles files;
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

/// While it lives, this program's own import table sends its calls of one kernel32 function to
/// `replacement`: a test sees the calls the code under test makes, and their arguments.
class KernelImportHook {
 public:
  KernelImportHook(const char* function, ULONG_PTR replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         dll->Name != 0 && slot_ == nullptr; ++dll) {
      if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0) continue;
      const auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
      auto* bound = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
      for (; name->u1.AddressOfData != 0; ++name, ++bound) {
        if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
        const auto* byName =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
          slot_ = &bound->u1.Function;
          break;
        }
      }
    }
    if (slot_ != nullptr) original_ = exchange(replacement);
  }
  ~KernelImportHook() {
    if (slot_ != nullptr) exchange(original_);
  }
  KernelImportHook(const KernelImportHook&) = delete;
  KernelImportHook& operator=(const KernelImportHook&) = delete;

  bool installed() const { return slot_ != nullptr; }
  ULONG_PTR original() const { return original_; }

 private:
  ULONG_PTR exchange(ULONG_PTR value) {
    DWORD protection = 0;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &protection);
    const ULONG_PTR before = *slot_;
    *slot_ = value;
    VirtualProtect(slot_, sizeof *slot_, protection, &protection);
    return before;
  }

  decltype(IMAGE_THUNK_DATA::u1.Function)* slot_ = nullptr;
  ULONG_PTR original_ = 0;
};

struct Move {
  std::wstring to;
  DWORD flags;
};
std::vector<Move> gMoves;
ULONG_PTR gMoveFileExW = 0;

BOOL WINAPI recordedMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
  gMoves.push_back({to != nullptr ? to : L"", flags});
  return reinterpret_cast<decltype(&MoveFileExW)>(gMoveFileExW)(from, to, flags);
}

// Without MOVEFILE_WRITE_THROUGH the move may return before it is on the disk: a power loss then
// can leave no report, or an empty one, under the name the run printed.
TEST_F(Win32TextFilesTest, TheReportTakesItsNameWrittenThroughToTheDisk) {
  const auto path = folder_ / "report.txt";
  gMoves.clear();
  KernelImportHook hook("MoveFileExW", reinterpret_cast<ULONG_PTR>(&recordedMove));
  ASSERT_TRUE(hook.installed()) << "this program does not import MoveFileExW";
  gMoveFileExW = hook.original();
  Win32TextFiles files;
  Placement placed = files.placeFiles({{path.string(), std::string("Name:\tJane\r\n")}});
  ASSERT_FALSE(placed.failure) << placed.failure->message;
  EXPECT_EQ(placed.placed, 1u);
  EXPECT_EQ(readAll(path), "Name:\tJane\r\n");

  const std::wstring name = path.wstring();
  int ontoTheReport = 0;
  for (const Move& move : gMoves) {
    if (_wcsicmp(move.to.c_str(), name.c_str()) != 0) continue;
    ++ontoTheReport;
    EXPECT_TRUE(move.flags & MOVEFILE_WRITE_THROUGH) << move.flags;
    EXPECT_TRUE(move.flags & MOVEFILE_REPLACE_EXISTING) << move.flags;
  }
  EXPECT_EQ(ontoTheReport, 1) << gMoves.size() << " moves in all";
}

TEST(Win32FileNameLimit, IsTheVolumesLongestNameInUtf16Units) {
  Win32TextFiles files;
  // The exact limit depends on the volume that holds the temporary folder, so only a plausible
  // range is checked.
  FileNameLimit limit = files.fileNameLimit(std::filesystem::temp_directory_path().string());
  EXPECT_EQ(limit.unit, FileNameLimit::Unit::Utf16Units);
  EXPECT_GE(limit.longest, 12u);
  EXPECT_LE(limit.longest, 32767u);
}

TEST_F(Win32TextFilesTest, ReadWholeGivesTheBytesUnchangedOrWhyNot) {
  using namespace std::string_literals;
  // Each part would show a conversion: EB alone is not valid UTF-8, the NUL would cut a C string,
  // the mark stands in the middle, and both CR LF and a bare LF occur.
  const std::string bytes = "Name:\tZo\xEB\r\n"s + '\0' + "\xEF\xBB\xBF\n";
  const auto path = folder_ / std::filesystem::u8path("report-\xC5\x81ukasz.txt");
  std::ofstream(path, std::ios::binary) << bytes;
  Win32TextFiles files;
  const std::string utf8Path = (folder_ / "report-").string() + "\xC5\x81ukasz.txt";
  // The limit is inclusive: the content is 16 bytes long, so a limit of 16 reads it whole and the
  // limit of 15 below refuses it.
  auto read = files.readWhole(utf8Path, bytes.size());
  ASSERT_TRUE(read.ok()) << read.error().message;
  EXPECT_EQ(*read, bytes);

  auto large = files.readWhole(utf8Path, bytes.size() - 1);
  ASSERT_FALSE(large.ok());
  EXPECT_NE(large.error().message.find("larger than"), std::string::npos);
  auto missing = files.readWhole((folder_ / "missing.txt").string(), 100);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, ErrorKind::NotFound);
}

}  // namespace
}  // namespace profiler
