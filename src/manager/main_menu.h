// The top level of the manager's module.
#pragma once

#include "frame/module.h"

namespace bravello {

// The main loop: loads the course table and builds the index, then shows the main menu again
// and again (C: the manager's menu; P and R: the player's and the course module). Every return
// to the main menu enters it afresh; it never returns.
void ManagerMainMenu(Module& m);

}  // namespace bravello
