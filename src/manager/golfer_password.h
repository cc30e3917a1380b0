// The golfer's password box of the correction, of the view for marking and of NUBRIK's card.
#pragma once

#include <optional>
#include <string>

#include "frame/module.h"

namespace bravello {

// Draws the " Please Enter User Password" box (rows 6-9, columns 7-36), reads a line at row 8,
// column 9 and makes it, upper-cased, the current password. Returns it; empty when nothing was
// typed.
std::string AskGolferPassword(Module& m);
// The same box for the helper programs: Esc leaves it and gives nothing.
std::optional<std::string> AskGolferPasswordOrEsc(Module& m);

}  // namespace bravello
