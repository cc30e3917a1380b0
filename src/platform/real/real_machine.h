// The real machine: the terminal the program runs in, the clocks, the speaker, the printer
// and the program launcher.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace bravello {

// Takes the terminal (raw mode, signals) until the machine is destroyed. `argv0` helps find
// the programs of the suite installed beside this one.
std::unique_ptr<Machine> MakeRealMachine(const char* argv0);

}  // namespace bravello
