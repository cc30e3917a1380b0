// One program of the suite at a time in a club directory.
#pragma once

#include "frame/module.h"

namespace bravello {

// The exit status of a program that left because another one was using the club's files.
constexpr int kLeftWhileBusy = 75;

// Holds the club directory; while another program holds it, says so and tries again every
// second until it is free, or ends the program (kLeftWhileBusy) on Esc.
void HoldClubDirectory(Module& m);

}  // namespace bravello
