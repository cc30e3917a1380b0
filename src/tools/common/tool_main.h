// main() of a helper program of the suite on the real machine.
#pragma once

#include <string_view>

#include "frame/frame.h"

namespace bravello {

// Runs the helper program `name` (TALBEN, VESKAL, NUBRIK) with the manager's kit and the
// helpers' frame; returns the exit status.
int ToolMain(char** argv, std::string_view name, const MainMenu& mainMenu);

}  // namespace bravello
