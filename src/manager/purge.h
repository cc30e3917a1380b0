// Purging the records marked for deletion.
#pragma once

#include "frame/module.h"

namespace bravello {

// D in the manager's menu: after the warning and D, moves every unmarked record, in password
// order, into a new golfer file and every marked one to the end of ITEM.099, puts the new file
// in place and rebuilds the index with its progress boxes. Esc or Q at the warning changes
// nothing; a trapped key during the checking loop leaves every file as it was.
void PurgeMarked(Module& m, GolferRecord& record);

}  // namespace bravello
