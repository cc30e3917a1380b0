// The command groups of bravello. Each takes the arguments after its name, writes its output
// to standard output and returns the exit status; it throws UsageError or Refusal.
#pragma once

#include "cli.h"

namespace bravello::tool {

int RunInit(const Args& args);
int RunSettings(const Args& args);
int RunGolfers(const Args& args);
int RunCourses(const Args& args);
int RunCheck(const Args& args);

}  // namespace bravello::tool
