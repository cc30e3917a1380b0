#include "records/handicap.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "frame/module.h"

namespace bravello {

namespace {

// The single-precision constant nearest 0.96.
const float kFactor = std::bit_cast<float>(0x3F75C28FU);
constexpr float kCap = 36.0F;

std::int16_t ToInt16(float value) {
  if (std::isnan(value)) return 0;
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

float ComputeHandicap(Module& m, int n) {
  return Handicap(m.scoreList, m.ratingList, n, m.differentials, m.differentialSum);
}

}  // namespace bravello
