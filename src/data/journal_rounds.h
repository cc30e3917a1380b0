// Where the rounds of a golfer's journal lines stand in the golfer's record now.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "data/golfer_record.h"
#include "data/journal.h"

namespace bravello {

// One round of a golfer's lines: the score line it came in by, its score and rating as
// corrected since, and the slot (1-20) it holds by the lines, or nothing once it has left.
struct JournalRound {
  std::size_t entry = 0;
  int score = 0;
  float rating = 0;
  std::optional<int> slot;
};

// What FollowRounds reads beside a golfer's lines: after how many of them each restore of the
// club came (in the journal's order, RestoresAmong), and the golfer's record now.
struct RoundsContext {
  std::vector<std::size_t> restoresAfter;
  const GolferRecord* record = nullptr;
};

// The rounds of one golfer's lines (in the journal's order), oldest first, followed through
// the lines: each new one takes slot 1 and moves the others on, the twenty-first drops out, a
// correction changes the round in its slot, an add or an import starts the record afresh. A
// restore puts the record back as it stood at an earlier line (when the backup was made; the
// rounds since have left it): the state that, through the lines after the restore, gives the
// record now (after the last restore), or else the one whose handicap the next line starts
// from; the latest of those that fit alike.
std::vector<JournalRound> FollowRounds(const std::vector<JournalEntry>& golferEntries,
                                       const RoundsContext& context = {});

// For each entry of one golfer's lines, the slot of `record` that holds the round of a `score`
// line now, or nothing (another event, or a round that has left the record). A round counts as
// in the record only when the slot FollowRounds gives it holds its score and rating (as
// corrected), so a record changed where the journal did not see it marks nothing it does not
// hold.
std::vector<std::optional<int>> RoundsInRecord(const std::vector<JournalEntry>& golferEntries,
                                               const GolferRecord& record,
                                               const std::vector<std::size_t>& restoresAfter = {});

// The indices of the journal's restore lines.
std::vector<std::size_t> RestoreLines(const std::vector<JournalEntry>& entries);
// After how many of a golfer's lines (their indices in the journal, ascending) each restore
// (RestoreLines) came.
std::vector<std::size_t> RestoresAfter(const std::vector<std::size_t>& golferLines,
                                       const std::vector<std::size_t>& restoreLines);
// The same for the lines of one card.
std::vector<std::size_t> RestoresAmong(const std::vector<JournalEntry>& entries, int card);

}  // namespace bravello
