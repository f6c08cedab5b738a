#include "report/report_line.h"

#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"
#include "report/identifier_mask.h"

namespace profiler {
namespace {

// Whatever a line holds, the report's text is valid UTF-8: a typed text from a command line is
// bytes, and only the values from the machine pass the guard where they are read.
TEST(RenderLine, IsAlwaysValidUtf8AndKeepsTypedLineBreaks) {
  struct Case {
    const char* name;
    ReportLine line;
    std::string expected;
  };
  const Case cases[] = {
      {"a typed name with a Latin-1 byte",
       {"Name:\t", "Zo\xEB", LineKind::Fixed},
       "Name:\tZo\\xEB"},
      {"a typed description keeps its line breaks",
       {"Description:\t", "one\r\ntwo \xC3", LineKind::Fixed},
       "Description:\tone\r\ntwo \\xC3"},
      {"valid letters stay",
       {"Name:\t", "Zo\xC3\xAB M\xC3\xBCller", LineKind::Fixed},
       "Name:\tZo\xC3\xAB M\xC3\xBCller"},
      {"free text", {{}, "C:\\Caf\xE9", LineKind::FreeText}, "C:\\Caf\\xE9"},
  };
  IdentifierMask mask;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(renderLine(c.line, nullptr), c.expected);
    EXPECT_TRUE(isUtf8(renderLine(c.line, &mask)));
  }
}

}  // namespace
}  // namespace profiler
