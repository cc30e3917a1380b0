// A main menu for frame tests: counts its entries, arms the main menu's traps and then takes
// keys, as the real main menus do.
#pragma once

#include <string>
#include <vector>

#include "frame/frame.h"
#include "kit/input.h"

namespace bravello::test {

struct CountingMenu {
  int entries = 0;
  std::vector<std::string> keys;
  void operator()(Module& m) {
    ++entries;
    ArmMainMenuTraps(m);
    for (;;) {
      GetKey(m.kit);
      keys.push_back(m.kit.lastKey);
    }
  }
};

}  // namespace bravello::test
