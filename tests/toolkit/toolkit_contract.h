#pragma once
// One table of what every toolkit realization does, run against each face through its probe. A
// face registers the table once, with what it can be probed for; it gets the cases that need no
// more, named <face>ToolkitContract.<case>.

#include <memory>
#include <string>

#include "toolkit/face_probe.h"

namespace profiler::test {

/// reach: the kReach* flags the face's probe answers.
void registerToolkitContract(const std::string& face, unsigned reach, ProbeMaker make);

/// The same for a probe made by its default constructor; true, for a static initializer.
template <class Probe>
bool registerToolkitContractFor(const std::string& face, unsigned reach) {
  registerToolkitContract(face, reach, [] { return std::make_unique<Probe>(); });
  return true;
}

}  // namespace profiler::test
