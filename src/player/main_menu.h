// The player's main menu: the greeting, New User and Registered Member, and leaving the module.
#pragma once

#include <string_view>

#include "data/settings_types.h"

namespace bravello {

struct Module;

// The main menu of the player's module; never returns. Esc or Q hands over to the program
// the exit flags choose, N registers a new golfer and R goes to the player's menu.
[[noreturn]] void PlayerMainMenu(Module& m);

// The program the module hands over to when it is left: QUORAN when exitFlag1 or exitFlag2 is
// yes, else DOMVAR when exitFlag3 is yes, else SIVREL.
std::string_view ExitProgram(const Settings& settings);

}  // namespace bravello
