// Changing a golfer record.
#pragma once

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// The change dialog: the golfer's password, then by letter a new password, last name, first
// name, start date (manager's module only) or new scores, each made in the record buffer and
// shown at once; Enter alone leads to the save step, where S writes the record over the one
// that was read and rebuilds the index, and Esc or Q drops every change. Returns after an
// empty password, a save or a drop.
void ChangeGolfer(Module& m, GolferRecord& record);

}  // namespace bravello
