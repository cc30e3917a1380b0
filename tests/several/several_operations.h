// The operations of a campaign of several terminals as a user at MARDEK or PELWIN does them:
// each a list of stages, a screen to wait for and the keys typed at it, and the change it makes
// to the club (an Op for the replay).
#pragma once

#include <random>
#include <string>
#include <vector>

#include "several_model.h"

namespace bravello::test {

// What a terminal may know of the club to choose its next operation: the golfers there are
// (as the confirmed adds left them) and the names it may give.
struct Known {
  std::vector<std::string> passwords;
  int nextPassword = 0;  // for new golfers: N0, N1, ... (distinct across the run)
  // A purge was killed in the middle: until a main menu settles it, the others' saves into the
  // golfer file it was replacing are refused with an error screen (53, 63), as they must be.
  bool purgeCutOff = false;
};

struct Expect {
  int row = 0;  // 0: on any row
  std::string text;
  bool shown = true;
};

// A screen the user waits for (every expectation holding) and the keys typed at it.
struct Alternative {
  std::vector<Expect> wait;
  std::string keys;
};

// One step: the first of its alternatives whose screen shows.
struct Stage {
  std::vector<Alternative> alternatives;
  bool save = false;      // the keys make the change
  bool confirms = false;  // the screen says the change is done
  double timeout = 20;    // seconds the screen may take
  bool readCard = false;  // read the card number the add shows, before the keys
};

// An operation to do: its stages from the main menu back to it, and the change it makes.
struct PlannedOperation {
  Op op;
  std::vector<Stage> stages;
  bool changes = true;  // false: a view or a browse
};

// A random operation of the manager's module (`manager`) or the player's, at terminal `slot`.
PlannedOperation PlanOperation(bool manager, int slot, std::mt19937_64& random, Known& known);

// The screens and keys the terminal itself looks for.
inline const std::string kF10 = "\x1b[21~";
inline constexpr const char* kMainMenu = "M A I N   M E N U";
inline constexpr const char* kKioskMenu = "New User  Registered Member";
// Messages that end an operation refused: the record in use at another terminal, a golfer not
// found (purged meanwhile), a password taken meanwhile, an empty slot, a key the screen did not
// want.
inline constexpr const char* kRefusals[] = {"That record is in use at another terminal !",
                                            "was not found",
                                            "You MUST enter a proper password",
                                            "empty areas are not allowed",
                                            "area are not allowed",
                                            "improper selection",
                                            "NO RECORDS"};

}  // namespace bravello::test
