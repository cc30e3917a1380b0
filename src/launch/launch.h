// main() of a program of the suite on the real machine.
#pragma once

#include <functional>
#include <string_view>

#include "frame/frame.h"

namespace bravello {

// Runs the program `name` as a module of this kind with its main menu on the real machine;
// `prepare` may adjust the module before it starts. Returns the exit status; a report of an
// unhandled error goes to stderr once the terminal is restored.
int LaunchProgram(char** argv, std::string_view name, ModuleKind kind, const MainMenu& mainMenu,
                  const std::function<void(Module&)>& prepare = {});

}  // namespace bravello
