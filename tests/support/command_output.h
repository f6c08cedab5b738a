// What a command of the system prints: the independent answer a live check compares with.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

namespace profiler::test {

/// Everything the command (run by /bin/sh) writes to standard output; empty when it cannot run.
inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

/// The non-empty lines of that output, without their line ends.
inline std::vector<std::string> commandLines(const std::string& command) {
  std::vector<std::string> lines;
  const std::string out = commandOutput(command);
  for (std::size_t start = 0; start < out.size();) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace profiler::test
