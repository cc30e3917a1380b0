// VESKAL's dialog for the manager's password (ITEM.004): set it, typed twice, or remove it.
#pragma once

#include <functional>

#include "frame/module.h"

namespace bravello {

// `redraw` draws the editor's screen again; the prompts go on row `row`. The password file is
// written at once: it is no part of ITEM.003.
void EditManagerPassword(Module& m, const std::function<void()>& redraw, int row, int col);

}  // namespace bravello
