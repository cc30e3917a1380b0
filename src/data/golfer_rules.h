// What the modules can write into a golfer record: scores and course ratings within the limits
// of 9 or of 18 holes, start dates in the form mm-dd-yyyy, card numbers from 1. The import and
// the check of the bravello command hold records to these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/course_list.h"

namespace bravello {

// The score limits of a 9-hole and an 18-hole round (both ends accepted).
constexpr int kNineHoleScoreLow = 28;
constexpr int kNineHoleScoreHigh = 68;
constexpr int kEighteenHoleScoreLow = 54;
constexpr int kEighteenHoleScoreHigh = 134;

// True for a score within the limits of 9 or of 18 holes.
constexpr bool IsPlayableScore(int score) {
  return (score >= kNineHoleScoreLow && score <= kNineHoleScoreHigh) ||
         (score >= kEighteenHoleScoreLow && score <= kEighteenHoleScoreHigh);
}

// True for a round the modules can have written: its score and its rating both within the
// limits of 9 holes, or both within those of 18 (score entry and correction take the two
// limits of one round length, as the club's holes per round say).
constexpr bool IsPlayableRound(int score, float rating) {
  return (score >= kNineHoleScoreLow && score <= kNineHoleScoreHigh &&
          rating >= kNineHoleRatingLow && rating <= kNineHoleRatingHigh) ||
         (score >= kEighteenHoleScoreLow && score <= kEighteenHoleScoreHigh &&
          rating >= kEighteenHoleRatingLow && rating <= kEighteenHoleRatingHigh);
}

// "9 holes take scores of 28 to 68 with ratings of 26 to 44, 18 holes 54 to 134 with 64 to
// 84", for messages.
std::string PlayableRoundsText();

// "28 to 68 or 54 to 134" and "26 to 44 or 64 to 84", for messages.
std::string PlayableScoresText();
std::string PlayableRatingsText();

// The lowest card number; the highest is the 16-bit limit.
constexpr int kLowestCardNumber = 1;

// True for a start date as the modules store it: mm-dd-yyyy, a day of the calendar.
bool IsStoredDate(std::string_view text);
// The stored form of a date given as mm-dd-yyyy or as yyyy-mm-dd (ISO 8601); nothing for any
// other text or a day that does not exist.
std::optional<std::string> StoredDate(std::string_view text);
// True for a text of the form mm-dd-yyyy or yyyy-mm-dd, whether or not its day exists.
bool IsDateForm(std::string_view text);
// True for yyyy-mm-dd, a day of the calendar.
bool IsIsoDay(std::string_view text);

}  // namespace bravello
