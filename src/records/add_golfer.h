// Adding a golfer record.
#pragma once

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// The add dialog: password, last name, today's date, first name, the card number, a
// confirmation, then the record appended to the golfer file and the index rebuilt, so that
// the new golfer is found at once. A password in use, an empty name or N at the confirmation
// starts the dialog over. Esc or Q on the first screen, or an empty password, gives up: the
// main menu starts afresh (this does not return).
void AddGolfer(Module& m, GolferRecord& record);

}  // namespace bravello
