#pragma once
// One table of what every toolkit realization does, run against each face through its probe. A
// face registers the table once, with what it can be probed for; it gets the cases that need no
// more, named <face>ToolkitContract.<case>.

#include <string>

#include "toolkit/face_probe.h"

namespace profiler::test {

/// reach: the kReach* flags the face's probe answers.
void registerToolkitContract(const std::string& face, unsigned reach, ProbeMaker make);

}  // namespace profiler::test
