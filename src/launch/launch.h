// main() of a program of the suite on the real machine.
#pragma once

#include "frame/frame.h"
#include "frame/profile.h"

namespace bravello {

// Runs the program of this profile with its main menu on the real machine. Returns the exit
// status; a report of an unhandled error goes to stderr once the terminal is restored. Given any
// argument it runs nothing: --version prints the version, anything else a usage line (status 2).
int LaunchProgram(char** argv, const Profile& profile, const MainMenu& mainMenu);

}  // namespace bravello
