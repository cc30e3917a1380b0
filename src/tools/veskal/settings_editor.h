// VESKAL's main menu: the club's settings shown in a box, each changed by its letter, and
// written to ITEM.003 after a confirmation.
#pragma once

#include "frame/module.h"

namespace bravello {

void SettingsEditorMenu(Module& m);

}  // namespace bravello
