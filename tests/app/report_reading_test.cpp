#include "app/report_reading.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_platform.h"

namespace profiler {
namespace {

struct Output {
  int code;
  std::string out;
  std::string err;
};

Output readAll(fakes::FakePlatform& fake, const std::vector<std::string>& paths, unsigned threads,
               std::ostream* sink = nullptr) {
  std::istringstream in;
  std::ostringstream out, err;
  ConsoleStreams console{in, sink != nullptr ? *sink : out, err, false, {}};
  const int code = readReportsAsJsonLines(paths, fake.services(), console, threads);
  return {code, out.str(), err.str()};
}

// A folder of reports of very different sizes, some bad: whatever the number of workers and
// whichever finishes first, the lines and the messages come in the names' order, the same bytes
// as one worker writes.
TEST(ReportReading, EveryWorkerCountWritesTheSameLinesInNameOrder) {
  fakes::FakePlatform fake;
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    std::string name = std::to_string(1000 + (i * 37) % 200) + "_Trouble.txt";
    names.push_back(name);
    std::string report = "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tN" +
                         std::to_string(i) +
                         "\r\n\r\n\r\n***** Running Processes ******\r\n\r\n\r\n";
    // Some reports are far longer than the others, so that the workers finish out of order.
    for (int p = 0; p < (i % 7 == 0 ? 20000 : 1); ++p) report += "p.exe\r\n";
    if (i % 50 == 3) report = "not a report\r\n";
    fake.files.written["D:\\in\\" + name] = report;
  }
  fake.files.folders["D:\\in"] = names;
  const Output one = readAll(fake, {"D:\\in"}, 1);
  EXPECT_EQ(one.code, kExitNotWritten);
  std::istringstream lines(one.out);
  std::string line, previous;
  int count = 0;
  while (std::getline(lines, line)) {
    const std::size_t at = line.find("\"File\":\"") + 8;
    const std::string file = line.substr(at, line.find('"', at) - at);
    EXPECT_LT(previous, file);
    previous = file;
    ++count;
  }
  EXPECT_EQ(count, 196);
  for (unsigned threads : {2u, 4u, 15u, 64u}) {
    SCOPED_TRACE(threads);
    const Output many = readAll(fake, {"D:\\in"}, threads);
    EXPECT_EQ(many.code, one.code);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
}

// Standard output that fails stops the run: no worker converts on for nobody, and the status
// says so.
TEST(ReportReading, AFailedOutputStopsTheWorkers) {
  fakes::FakePlatform fake;
  std::vector<std::string> names;
  for (int i = 0; i < 500; ++i) {
    names.push_back(std::to_string(10000 + i) + "_Trouble.txt");
    fake.files.written["D:\\in\\" + names.back()] =
        "***** Veldmark Problem Report ******\r\n\r\n\r\nName:\tN\r\n";
  }
  fake.files.folders["D:\\in"] = names;
  std::ostringstream closed;
  closed.setstate(std::ios::badbit);
  const Output result = readAll(fake, {"D:\\in", "D:\\in"}, 8, &closed);
  EXPECT_EQ(result.code, kExitNotWritten);
  EXPECT_NE(result.err.find("could not all be written"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace profiler
