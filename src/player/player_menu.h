// The player's module: its main menu.
#pragma once

#include "frame/module.h"

namespace bravello {

// The main menu of the player's module; never returns.
void PlayerMainMenu(Module& m);

}  // namespace bravello
