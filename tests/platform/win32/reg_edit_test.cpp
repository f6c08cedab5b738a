/*
 * These tests read registry values by their full path and compare the result with what the fixture
 * stored. The fixture fills a private key with one value of each interesting type before every
 * test, and the paths are built from that key's own path. Text and numbers come back as data;
 * other types and values that cannot be found come back as errors with a kind and a message.
 */
#include "platform/win32/reg_edit.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/win32/error.h"
#include "support/expected_value.h"
#include "support/private_registry_key.h"

namespace profiler::win32 {
namespace {

/// Values of every kind under a key of the current user's own to this test; the key goes with
/// the fixture.
class RegistryValues : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = std::make_unique<test::PrivateRegistryKey>();
    HKEY key = key_->handle();
    ASSERT_NE(key, nullptr);
    // The size counts the terminating NUL of a text, as the registry expects: the 26 characters of
    // the printer text are stored with size 27. An ASSERT inside the lambda leaves only the
    // lambda, so SetUp goes on to the next value.
    auto set = [&](const char* name, DWORD type, const void* data, size_t size) {
      ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data),
                               static_cast<DWORD>(size)),
                ERROR_SUCCESS);
    };
    set("Text", REG_SZ, "HP LaserJet,winspool,Ne01:", 27);
    set("Expandable", REG_EXPAND_SZ, "%SystemRoot%\\x", 15);
    set("Embedded NUL", REG_SZ, "abc\0def", 8);
    set("Ansi", REG_SZ, "caf\xE9", 5);  // "café" in code page 1252
    // The largest 32-bit value would come back as a negative number if it were read as signed.
    DWORD dword = 4294967295u;
    set("Dword", REG_DWORD, &dword, sizeof dword);
    // Bit 40 lies beyond 32 bits, so a read that kept only the lower half would give 0.
    unsigned long long qword = 1ull << 40;
    set("Qword", REG_QWORD, &qword, sizeof qword);
    set("Binary", REG_BINARY, "\x01\x02", 2);
    set("Multi", REG_MULTI_SZ, "a\0b\0", 5);
    set("", REG_SZ, "default", 8);
  }
  void TearDown() override { key_.reset(); }

  std::unique_ptr<test::PrivateRegistryKey> key_;
};

TEST_F(RegistryValues, ReadsTextAndNumbersByFullPath) {
  struct Case {
    const char* path;
    std::optional<RegistryData> expected;
  };
  // The base ends in a backslash, so an empty value name leaves a path ending in one, which reads
  // the key's default value.
  const std::string base = "HKEY_CURRENT_USER\\" + key_->path() + "\\";
  // Text stops at its first NUL, an expandable text keeps its %SystemRoot% unexpanded, and the
  // ANSI byte E9 comes back as the UTF-8 bytes C3 A9. An empty optional stands for a failed read.
  const std::vector<Case> cases = {
      {"Text", std::string("HP LaserJet,winspool,Ne01:")},
      {"Expandable", std::string("%SystemRoot%\\x")},
      {"Embedded NUL", std::string("abc")},
      {"Ansi", std::string("caf\xC3\xA9")},
      {"Dword", std::uint64_t{4294967295u}},
      {"Qword", std::uint64_t{1ull << 40}},
      {"Binary", std::nullopt},
      {"Multi", std::nullopt},
      {"Missing", std::nullopt},
      {"", std::string("default")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(test::valueOf(ReadRegValue(base + c.path)), c.expected);
  }
  EXPECT_EQ(test::valueOf(ReadRegValue("HKCU\\" + key_->path() + "\\Text")),
            RegistryData(std::string("HP LaserJet,winspool,Ne01:")));
}

TEST_F(RegistryValues, SaysWhyAValueCannotBeHad) {
  struct Case {
    std::string path;
    ErrorKind kind;
  };
  const std::string base = "HKEY_CURRENT_USER\\" + key_->path() + "\\";
  // A path with an unknown root, or with no root at all, counts as not found. NotSupported is kept
  // for values that exist but hold neither text nor a number.
  const std::vector<Case> cases = {
      {base + "Missing", ErrorKind::NotFound},
      {"HKEY_CURRENT_USER\\Software\\No Such Key\\Text", ErrorKind::NotFound},
      {"HKEY_NOWHERE\\" + key_->path() + "\\Text", ErrorKind::NotFound},
      {"Text", ErrorKind::NotFound},
      {base + "Binary", ErrorKind::NotSupported},
      {base + "Multi", ErrorKind::NotSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Expected<RegistryData> answer = ReadRegValue(c.path);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, c.kind);
    EXPECT_FALSE(answer.error().message.empty());
  }
  // A missing value says what Windows says of it.
  EXPECT_EQ(ReadRegValue(base + "Missing").error().message, errorText(ERROR_FILE_NOT_FOUND));
}

}  // namespace
}  // namespace profiler::win32
