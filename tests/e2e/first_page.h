// What the end-to-end tests compare a terminal with: the page a program shows at its first
// wait, from a headless run over the same club.
#pragma once

#include <string>

#include "frame/profiles.h"
#include "harness/headless_machine.h"
#include "platform/display.h"

namespace bravello::test {

// The path of a program of the suite as the build made it.
std::string ProgramPath(const std::string& name);

// The date and the time on row 2 differ between the headless run and the real one.
bool IsClock(int row, int col);

TextPage FirstPage(const Profile& program, const TempDir& dir);

// A club directory with the settings `bravello init` writes.
struct Club {
  Club();
  TempDir dir;
};

}  // namespace bravello::test
