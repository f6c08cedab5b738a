// The headless face run in memory on the fake platform: what it printed and how it ended.
#pragma once

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/headless_report.h"
#include "fakes/fake_platform.h"

namespace profiler::test {

struct HeadlessRun {
  int exitCode;
  std::string out;
  std::string err;
};

/// Runs the arguments as the command line after the program's name; `input` is standard input,
/// read as a terminal's when `terminal` is set.
inline HeadlessRun runHeadless(fakes::FakePlatform& fake, std::vector<std::string> args,
                               std::string input = {}, bool terminal = false) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = runHeadlessReport(args, fake.services(), {in, out, err, terminal, {}});
  return {code, out.str(), err.str()};
}

/// Standard output that takes nothing, as a closed pipe or a full disk.
class RefusingOutput : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

/// Runs the arguments with standard output refusing every write; `readerGone` is what the face
/// answers when asked whether the reader went away.
inline HeadlessRun runHeadlessIntoRefusingOutput(fakes::FakePlatform& fake,
                                                 std::vector<std::string> args, bool readerGone) {
  std::istringstream in;
  RefusingOutput refusing;
  std::ostream out(&refusing);
  std::ostringstream err;
  int code = runHeadlessReport(args, fake.services(),
                               {in, out, err, false, [readerGone] { return readerGone; }});
  return {code, "", err.str()};
}

}  // namespace profiler::test
