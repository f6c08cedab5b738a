/*
 * These tests check that the POSIX text files write bytes unchanged and report their failures.
 * Each test works through createOrTruncate, append and close, in that order. Errors in opening
 * come from the first call, while a failed write shows in the result of close.
 */
#include "platform/text_file_posix.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "support/temp_folder.h"

namespace profiler {
namespace {

std::string readAll(const std::filesystem::path& path) {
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
  std::unique_ptr<test::TempFolder> temp_;
  std::filesystem::path folder_;
};

TEST_F(PosixTextFilesTest, CreatesAndEmptiesTheFileKeepingBytesUnchanged) {
  const auto path = folder_ / "report.txt";
  // The older text is longer than the new one, so a file that was not emptied would keep a visible
  // tail.
  std::ofstream(path) << "an older, longer report that must go";
  PosixTextFiles files;
  auto file = files.createOrTruncate(path.string());
  ASSERT_TRUE(file.ok());
  (*file)->append("Name:\tJürgen\r\n");
  (*file)->append(std::string("\xff\xfe", 2));  // bytes pass through as they are
  ASSERT_TRUE((*file)->close().ok());
  // The length is 17 because ü takes two bytes: 15 bytes for the line with its CR LF, then the two
  // raw ones.
  EXPECT_EQ(readAll(path), std::string("Name:\tJürgen\r\n\xff\xfe", 17));
}

TEST_F(PosixTextFilesTest, ReportsWhyAFileCannotBeCreated) {
  PosixTextFiles files;
  auto missingFolder = files.createOrTruncate((folder_ / "no" / "report.txt").string());
  ASSERT_FALSE(missingFolder.ok());
  EXPECT_EQ(missingFolder.error().kind, ErrorKind::NotFound);
  EXPECT_FALSE(missingFolder.error().message.empty());

  auto aFolder = files.createOrTruncate(folder_.string());
  ASSERT_FALSE(aFolder.ok());
}

TEST_F(PosixTextFilesTest, AFullDiskIsAFailedClose) {
  PosixTextFiles files;
  // On Linux this device opens normally but refuses every write for lack of space, which gives a
  // full disk without filling one.
  auto file = files.createOrTruncate("/dev/full");
  ASSERT_TRUE(file.ok());
  (*file)->append("text");
  Status closed = (*file)->close();
  ASSERT_FALSE(closed.ok());
  EXPECT_NE(closed.error().message.find("space"), std::string::npos) << closed.error().message;
}

}  // namespace
}  // namespace profiler
