// Loading the settings at start-up. The settings file's codec beneath is data/settings.h, which
// the suite's tools use without the program frame.
#pragma once

#include "frame/module.h"

namespace bravello {

// Reads ITEM.003 into m.settings, calling SetHotKey as soon as the hot-key letter is decoded.
// RunTimeError 53 when the file is missing, 62 when it is short or a value does not decode.
void LoadSettings(Module& m);

}  // namespace bravello
