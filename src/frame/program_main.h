// What main() of each program of the suite does around its main loop.
#pragma once

#include <string>

#include "frame/frame.h"

namespace bravello {

struct ProgramOutcome {
  int status = 0;
  std::string report;  // a one-line report for stderr, written after the terminal is restored
};

// Runs the module to its end: a shutdown, a signal to end, a hand-over to another program of
// the suite (through the machine, with every file closed first) or an error no handler takes.
// No exception leaves it.
ProgramOutcome ProgramMain(Module& m, const MainMenu& mainMenu);

}  // namespace bravello
