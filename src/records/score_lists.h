// The module's score list and rating list, and the limits of scores and course ratings by the
// holes per round.
#pragma once

#include <string>

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// Copies the record's twenty slots into the module's score list and rating list, and back.
void LoadScoreLists(Module& m, const GolferRecord& record);
void StoreScoreLists(Module& m, GolferRecord& record);

// Sets the module's score limits (or rating limits) from holesPerRound and returns the limits
// line of score entry. "9" gives the 9-hole limits; "18", and any other setting, the 18-hole
// limits (a setting of neither would otherwise leave limits that refuse every score).
std::string SetScoreLimits(Module& m);
std::string SetRatingLimits(Module& m);

}  // namespace bravello
