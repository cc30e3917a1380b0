// NUBRIK's main menu: the member list printed in name or card order, one golfer's card, and
// the member list written as CSV for other programs.
#pragma once

#include "frame/module.h"

namespace bravello {

void ListPrinterMenu(Module& m);

}  // namespace bravello
