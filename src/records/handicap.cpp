#include "records/handicap.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "data/golfer_rules.h"
#include "frame/module.h"
#include "kit/numtext.h"

namespace bravello {

namespace {

// The single-precision constant nearest 0.96.
const float kFactor = std::bit_cast<float>(0x3F75C28FU);
constexpr float kCap = kHighestHandicap;

std::int16_t ToInt16(float value) {
  if (std::isnan(value)) return 32767;
  float r = std::nearbyint(value);  // the default rounding: halves to the even neighbour
  return static_cast<std::int16_t>(std::clamp(r, -32768.0F, 32767.0F));
}

}  // namespace

int DifferentialsTaken(int n) {
  if (n <= 5) return 1;
  if (n <= 11) return 2;
  if (n <= 15) return 4;
  return 6;
}

float Handicap(const ScoreSlots& scores, const RatingSlots& ratings, int n,
               ScoreSlots& differentials, std::int16_t& differentialSum) {
  n = std::clamp(n, 1, kScoreSlots);
  for (int i = 1; i <= n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const float difference = static_cast<float>(scores[s]) - ratings[s];
    differentials[s] = ToInt16(difference);
  }
  std::sort(differentials.begin() + 1, differentials.begin() + 1 + n);
  const int k = DifferentialsTaken(n);
  int sum = 0;
  for (int i = 1; i <= k; ++i) sum += differentials[static_cast<std::size_t>(i)];
  differentialSum = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
  const float average = static_cast<float>(differentialSum) / static_cast<float>(k);
  const float handicap = average * kFactor;
  return handicap > kCap ? kCap : handicap;
}

std::optional<float> HandicapOfScores(const GolferRecord& record) {
  if (record.totalScores < 1 || record.totalScores > kScoreSlots) return std::nullopt;
  ScoreSlots differentials{};
  std::int16_t sum = 0;
  return Handicap(record.scores, record.ratings, record.totalScores, differentials, sum);
}

float LowestHandicap() {
  ScoreSlots scores{};
  RatingSlots ratings{};
  scores[1] = kNineHoleScoreLow;
  ratings[1] = kEighteenHoleRatingHigh;
  ScoreSlots differentials{};
  std::int16_t sum = 0;
  return Handicap(scores, ratings, 1, differentials, sum);
}

std::string HandicapRangeText() {
  auto plain = [](float v) {
    std::string t = JoinedNumber(v);
    return t[0] == ' ' ? t.substr(1) : t;
  };
  return plain(LowestHandicap()) + " to " + plain(kHighestHandicap);
}

float ComputeHandicap(Module& m, int n) {
  return Handicap(m.scoreList, m.ratingList, n, m.differentials, m.differentialSum);
}

}  // namespace bravello
