// What the helper programs of the suite share beyond the screens: leaving for MARDEK.
#pragma once

#include "frame/module.h"

namespace bravello {

// Esc or Q in a helper program's main menu: ends it and starts the manager's module.
[[noreturn]] void LeaveTool(Module& m);

}  // namespace bravello
