// The headless face run in memory on the fake platform: what it printed and how it ended.
#pragma once

#include <sstream>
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
  int code = runHeadlessReport(args, fake.services(), {in, out, err, terminal});
  return {code, out.str(), err.str()};
}

}  // namespace profiler::test
