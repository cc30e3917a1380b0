// The manager's module: its main loop.
#pragma once

#include "frame/module.h"

namespace bravello {

// The main loop of the manager's module; never returns.
void ManagerMainMenu(Module& m);

}  // namespace bravello
