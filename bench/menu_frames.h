// What MARDEK shows while a manager works its main menu, taken from a headless run over a
// club with the default settings: the main menu, the manager's menu after C, and the main
// menu's clock ticking while it waits.
#pragma once

#include <vector>

#include "harness/club.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"

namespace bravello::bench {

struct MenuFrames {
  test::TempDir dir;
  TextPage mainMenu;             // at the main menu's first wait
  TextPage managersMenu;         // after C
  std::vector<TextPage> idle;    // the main menu, one page a second while it waits
  double presentsPerSecond = 0;  // how often an idle program shows its page

  MenuFrames() {
    test::WriteDefaultSettings(dir);
    {
      test::Program p(kMardek, dir);
      p.machine.Then([&] { mainMenu = p.Screen(); });
      p.machine.Press(test::Key('C'));
      p.machine.Then([&] { managersMenu = p.Screen(); });
      p.Run(ManagerMainMenu);
    }
    test::Program p(kMardek, dir);
    int startPresents = 0;
    p.machine.Then([&] { startPresents = p.machine.presents; });
    constexpr int kSeconds = 10;
    for (int s = 0; s < kSeconds; ++s) {
      p.machine.Idle(1.0);
      p.machine.Then([&] { idle.push_back(p.Screen()); });
    }
    p.machine.Then(
        [&] { presentsPerSecond = double(p.machine.presents - startPresents) / kSeconds; });
    p.Run(ManagerMainMenu);
  }
};

inline const MenuFrames& Frames() {
  static const MenuFrames frames;
  return frames;
}

}  // namespace bravello::bench
