// View golf records: the golfer logs in with the password and sees, and may print, the record.
#pragma once

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// Asks for the password (masked); an empty one gives message 2 and returns, an unknown one
// message 3 and the prompt again. The record found is shown without its password: Esc or Q
// returns, P prints it (message 7 when no printer is attached) and returns.
void ViewGolfRecords(Module& m, GolferRecord& record);

}  // namespace bravello
