// The manager's menu: the record operations and the suite's printing and settings programs.
#pragma once

#include "frame/module.h"

namespace bravello {

// Shows the manager's menu with the count of golfers and runs the chosen operation; returns
// when the operation is done (or at Esc or Q), for the main menu to show again. P and S hand
// over to the card printer and the settings editor.
void ManagersMenu(Module& m);

}  // namespace bravello
