// The player's main menu: the greeting, New User and Registered Member, and leaving the module.
#pragma once

namespace bravello {

struct Module;

// The main menu of the player's module; never returns. Esc or Q hands over to the program
// the exit flags choose (ExitProgram), N registers a new golfer and R goes to the player's menu.
[[noreturn]] void PlayerMainMenu(Module& m);

}  // namespace bravello
