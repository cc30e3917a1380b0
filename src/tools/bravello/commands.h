// The commands of bravello. Each takes the arguments after its name, writes its output to
// `out` and returns the exit status; it throws UsageError or Refusal.
#pragma once

#include <ostream>

#include "cli.h"

namespace bravello::tool {

int RunInit(const Args& args, std::ostream& out);
int RunSettings(const Args& args, std::ostream& out, std::ostream& err);

// The whole command line (without the program's name): output to `out`, messages to `err`,
// the exit status returned. Nothing escapes it.
int RunBravello(const Args& argv, std::ostream& out, std::ostream& err);

}  // namespace bravello::tool
