// Correcting a stored score or course rating of a golfer.
#pragma once

#include "frame/module.h"

namespace bravello {

// R in the manager's menu and C in browse: a golfer's password, then S (a score), R (a
// course rating) or C (a score, then a rating), each in a slot of its own choosing within the
// limits of the holes per round and confirmed; the handicap recomputed, the record shown, and
// S writes it back and rebuilds the index. Returns true when the correction was saved.
bool CorrectScores(Module& m, GolferRecord& record);

}  // namespace bravello
