// The journal's lines for each kind of change, built from what the change did: the entries the
// operations hand to AppendJournal (unstamped).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/course_record.h"
#include "data/golfer_record.h"
#include "data/journal.h"
#include "data/settings.h"

namespace bravello {

// One round entered by score entry, with the handicap before and after it.
struct RoundEntered {
  std::int16_t score = 0;
  float rating = 0;
  float handicapBefore = 0;
  float handicapAfter = 0;
};

// An event about the golfer of the record: its card number and names.
JournalEntry GolferEntry(JournalEvent event, const GolferRecord& golfer);
// A golfer who came into the golfer file (add, import, reinstate): the start date as the new
// value, the handicap after.
JournalEntry ArrivalEntry(JournalEvent event, const GolferRecord& golfer);

// The change dialog's save of `before` as `after`: a line for each round entered (in the order
// entered), then the password (without any value), the last and first name and the start date
// where they differ.
std::vector<JournalEntry> ChangeEntries(const GolferRecord& before, const GolferRecord& after,
                                        std::span<const RoundEntered> rounds);

// A correction of slot `slot` (1-20) of `before` as it stands in `after`, the handicap going
// from `handicapBefore` to `handicapAfter`: kScoreCorrection or kRatingCorrection.
JournalEntry CorrectionEntry(JournalEvent event, const GolferRecord& before,
                             const GolferRecord& after, int slot, float handicapBefore,
                             float handicapAfter);

// A purge that kept `kept` of `before` golfers: a line for each one removed, or one without a
// golfer when it removed none.
std::vector<JournalEntry> PurgeEntries(const std::vector<GolferRecord>& removed, int before,
                                       int kept);

// A line for each setting whose stored value changed, with its name and decoded values.
std::vector<JournalEntry> SettingsEntries(const RawSettings& before, const RawSettings& after);

// The courses added, changed and removed between two course files (by course id).
std::vector<JournalEntry> CourseEntries(const std::vector<CourseRecord>& before,
                                        const std::vector<CourseRecord>& after);

// An event about no golfer, with its old and new values.
JournalEntry ClubEntry(JournalEvent event, std::string oldValue = {}, std::string newValue = {});

}  // namespace bravello
