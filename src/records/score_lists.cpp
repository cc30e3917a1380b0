#include "records/score_lists.h"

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
  for (std::size_t i = 1; i <= kScoreSlots; ++i) {
    r.scores[i] = m.scoreList[i];
    r.ratings[i] = m.ratingList[i];
  }
}

std::string SetScoreLimits(Module& m) {
  if (NineHoles(m)) {
    m.scoreLow = 28;
    m.scoreHigh = 68;
    return " Limits ->  Low: 28   High: 68 ";
  }
  m.scoreLow = 54;
  m.scoreHigh = 134;
  return " Limits ->  Low: 54   High: 134 ";
}

std::string SetRatingLimits(Module& m) {
  if (NineHoles(m)) {
    m.ratingLow = 26;
    m.ratingHigh = 44;
    return " Limits ->  Low: 26   High: 44 ";
  }
  m.ratingLow = 64;
  m.ratingHigh = 84;
  return " Limits ->  Low: 64   High: 84 ";
}

}  // namespace bravello
