// The player's module over a club directory, for scenario tests of its menus.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "harness/club.h"
#include "harness/scenario.h"
#include "player/main_menu.h"

namespace bravello::test {

// PELWIN with the default settings (or the given ones), these golfers and the suite's other
// programs in the club directory.
struct PlayerClub {
  explicit PlayerClub(const std::vector<GolferRecord>& golfers = {},
                      const Settings& s = DefaultSettings()) {
    WriteSettings(p.dir, s);
    if (!golfers.empty()) WriteGolfers(p.dir, golfers);
    for (const char* name : {"MARDEK", "QUORAN", "SIVREL", "DOMVAR"}) MakeExecutable(p.dir, name);
  }
  ProgramOutcome Run() { return p.Run(PlayerMainMenu); }
  HeadlessMachine& keys() { return p.machine; }
  // The name of the program the run handed over to ("" when none).
  [[nodiscard]] std::string StartedName() const {
    if (p.machine.started.empty()) return "";
    const std::string& path = p.machine.started.back();
    return path.substr(path.rfind('/') + 1);
  }

  Program p{kPelwin};
};

// A club of n golfers with passwords P1, P2, ...
inline std::vector<GolferRecord> Golfers(int n) {
  std::vector<GolferRecord> out;
  for (int i = 1; i <= n; ++i) {
    out.push_back(MakeGolfer("P" + std::to_string(i),
                             "Last" + std::string(1, static_cast<char>('A' + i % 26)), "First", i));
  }
  return out;
}

}  // namespace bravello::test
