// The record display: one golfer record in the fixed layout both modules share.
#pragma once

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// Draws the record box (rows 5-21, columns 4-75) with the names, date, card number, the twenty
// score slots with their ratings, the handicap and the count. A program that shows passwords
// shows the current password, the player's module blanks in its place. Reads no keys.
void ShowRecord(Module& m, const GolferRecord& record);

}  // namespace bravello
