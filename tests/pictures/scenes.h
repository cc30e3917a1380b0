// The screens the README shows, taken from the real programs on the headless machine over the
// demo club, and the printout of a golfer's record.
#pragma once

#include <string>
#include <vector>

#include "platform/display.h"

namespace bravello::pictures {

struct Shot {
  std::string name;  // the picture's file name without .svg
  TextPage page;
  CursorState cursor;
};

struct Pictures {
  std::vector<Shot> shots;
  std::string printout;             // the printer's bytes of a golfer's record
  std::vector<std::string> faults;  // screens that did not show what the script expected
};

// Runs the scripts. Each shot is checked for a text that tells that the script reached it.
Pictures TakePictures();

}  // namespace bravello::pictures
