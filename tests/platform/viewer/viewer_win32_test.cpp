/*
 * These tests check the command lines that open a report in Notepad or select it in Explorer. The
 * path arrives as UTF-8 and must come out as UTF-16 inside double quotes, so that spaces do not
 * split it.
 */
#include "platform/viewer/viewer_win32.h"

#include <gtest/gtest.h>

namespace profiler {
namespace {

TEST(NotepadCommandLine, QuotesThePathWhole) {
  struct Case {
    const char* path;
    const wchar_t* expected;
  };
  // The last case shows the conversion: the bytes C3 A9 become the single unit U+00E9.
  const Case cases[] = {
      {"C:\\Reports\\090305_Jane_Trouble.txt",
       L"notepad.exe \"C:\\Reports\\090305_Jane_Trouble.txt\""},
      // Unquoted, Notepad would be asked to open "C:\Program".
      {"C:\\Program Files\\Profiler\\r.txt", L"notepad.exe \"C:\\Program Files\\Profiler\\r.txt\""},
      {"C:\\D\xC3\xA9p\xC3\xB4t\\r.txt", L"notepad.exe \"C:\\D\u00e9p\u00f4t\\r.txt\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(notepadCommandLine(c.path), c.expected);
  }
}

TEST(ExplorerSelectCommandLine, SelectsTheFileInItsFolder) {
  EXPECT_EQ(explorerSelectCommandLine("C:\\Program Files\\Profiler\\r.txt"),
            L"explorer.exe /select,\"C:\\Program Files\\Profiler\\r.txt\"");
}

}  // namespace
}  // namespace profiler
