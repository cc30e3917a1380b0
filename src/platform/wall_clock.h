// What a process records of when and where it works: the system's local time with its offset
// from UTC, and the terminal it runs on. For the programs without a machine of their own (the
// bravello command); the real machine answers the same.
#pragma once

#include <string>

#include "platform/machine.h"

namespace bravello {

LocalDateTime SystemLocalNow();

// The terminal of standard input, output or error as named under /dev ("pts/3", "tty1"); "-"
// when none of them is a terminal.
std::string ProcessTerminalName();

}  // namespace bravello
