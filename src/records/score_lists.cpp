/*
 * Moves scores and ratings between a record and the module's working lists, and sets the module's
 * entry limits from the holes per round.
 */
#include "records/score_lists.h"

#include "data/golfer_rules.h"
#include "frame/module.h"

namespace bravello {

namespace {

bool NineHoles(const Module& m) { return m.settings.holesPerRound == "9"; }

}  // namespace

void LoadScoreLists(Module& m, const GolferRecord& r) {
  m.scoreList = r.scores;
  m.ratingList = r.ratings;
}

void StoreScoreLists(Module& m, GolferRecord& r) {
  // Starts at 1, so the record's unused slot 0 stays as it was, whereas loading copies the whole
  // arrays.
  for (std::size_t i = 1; i <= kScoreSlots; ++i) {
    r.scores[i] = m.scoreList[i];
    r.ratings[i] = m.ratingList[i];
  }
}

std::string SetScoreLimits(Module& m) {
  if (NineHoles(m)) {
    m.scoreLow = kNineHoleScoreLow;
    m.scoreHigh = kNineHoleScoreHigh;
    // The numbers in this text are typed out, not built from the constants, so both must change
    // together.
    return " Limits ->  Low: 28   High: 68 ";
  }
  m.scoreLow = kEighteenHoleScoreLow;
  m.scoreHigh = kEighteenHoleScoreHigh;
  return " Limits ->  Low: 54   High: 134 ";
}

std::string SetRatingLimits(Module& m) {
  if (NineHoles(m)) {
    m.ratingLow = static_cast<int>(kNineHoleRatingLow);
    m.ratingHigh = static_cast<int>(kNineHoleRatingHigh);
    return " Limits ->  Low: 26   High: 44 ";
  }
  m.ratingLow = static_cast<int>(kEighteenHoleRatingLow);
  m.ratingHigh = static_cast<int>(kEighteenHoleRatingHigh);
  return " Limits ->  Low: 64   High: 84 ";
}

}  // namespace bravello
