// Score entry: new rounds into a golfer's twenty score slots.
#pragma once

#include <vector>

#include "data/golfer_record.h"
#include "data/journal_events.h"

namespace bravello {

struct Module;

// The score-entry dialog on the record: each new round shifts the slots one toward slot 20,
// takes a score and a course rating within the limits (Enter alone at the rating shows the
// courses), recomputes the handicap and shows it, until the answer to "another score" is N.
// Writes nothing to the golfer file. Returns with the record display drawn under the header
// and copied to page 4. Each round entered is added to `rounds` when given.
void EnterScores(Module& m, GolferRecord& record, std::vector<RoundEntered>* rounds = nullptr);

}  // namespace bravello
