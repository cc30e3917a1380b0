// Marking golfer records for deletion, from browse and from the manager's view.
#pragma once

#include "frame/module.h"

namespace bravello {

// LastKey M marks the record in the buffer (the one the last look-up found), U unmarks it,
// any other key does nothing. The record is held and read again (as its last save left it,
// also at another terminal), written back with only its mark changed, and shown with a note
// for a second. While another terminal holds it: message 11, and nothing is written.
void MarkRecord(Module& m, GolferRecord& record);

// V in the manager's menu: a golfer's password, the record, and M or U to mark or unmark it,
// golfer after golfer, until Esc or Q (or an empty password).
void ViewForMarking(Module& m, GolferRecord& record);

}  // namespace bravello
