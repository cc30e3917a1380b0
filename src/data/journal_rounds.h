// Where the rounds of a golfer's journal lines stand in the golfer's record now.
#pragma once

#include <optional>
#include <vector>

#include "data/golfer_record.h"
#include "data/journal.h"

namespace bravello {

// For each entry of one golfer's lines (in the journal's order), the slot (1-20) of `record`
// that holds the round of a `score` line now, or nothing (another event, or a round that has
// left the record). The rounds are followed through the lines: each new one takes slot 1 and
// moves the others on, the twenty-first drops out, a correction changes the round in its slot,
// an add or an import starts the record afresh. A round counts as in the record only when that
// slot of the record holds its score and rating (as corrected), so a record changed where the
// journal did not see it marks nothing it does not hold.
std::vector<std::optional<int>> RoundsInRecord(const std::vector<JournalEntry>& golferEntries,
                                               const GolferRecord& record);

}  // namespace bravello
