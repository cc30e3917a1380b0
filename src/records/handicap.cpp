/*
 * Computes a golfer's handicap from scores and course ratings. Handicap does the arithmetic on
 * plain arrays, and the other entry points feed it from a record, from the module's lists or from
 * the extreme limits. It sorts the differentials in the caller's array, so the order by slot
 * survives only in the step account.
 */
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
  // Tested first because clamping leaves a NaN as it is, and converting one to an integer is
  // undefined.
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

float HandicapFactor() { return kFactor; }
float HandicapCap() { return kCap; }

// For example, scores 90, 85 and 88 on ratings of 70.5 differ by 19.5, 14.5 and 17.5, which round
// to 20, 14 and 18. Three scores take one differential, so 14 x 0.96 gives 13.44.
float Handicap(const ScoreSlots& scores, const RatingSlots& ratings, int n,
               ScoreSlots& differentials, std::int16_t& differentialSum, HandicapSteps* steps) {
  n = std::clamp(n, 1, kScoreSlots);
  HandicapSteps local;
  HandicapSteps& w = steps ? *steps : local;
  w = HandicapSteps{};
  w.n = n;
  for (int i = 1; i <= n; ++i) {
    const auto s = static_cast<std::size_t>(i);
    w.differences[s] = static_cast<float>(scores[s]) - ratings[s];
    w.differentials[s] = ToInt16(w.differences[s]);
    differentials[s] = w.differentials[s];
  }
  // Only slots 1 to n are written and sorted; later slots keep what the caller had there.
  std::sort(differentials.begin() + 1, differentials.begin() + 1 + n);
  w.taken = DifferentialsTaken(n);
  int sum = 0;
  for (int i = 1; i <= w.taken; ++i) sum += differentials[static_cast<std::size_t>(i)];
  w.sum = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
  differentialSum = w.sum;
  w.average = static_cast<float>(w.sum) / static_cast<float>(w.taken);
  w.product = w.average * kFactor;
  w.capped = w.product > kCap;
  w.handicap = w.capped ? kCap : w.product;
  if (steps) {
    // The slots of the smallest differentials, the newer first among equal ones.
    std::array<int, kScoreSlots> order{};
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
    // A stable sort over ascending slot numbers keeps the lower slot first among equal
    // differentials.
    std::stable_sort(order.begin(), order.begin() + n, [&](int a, int b) {
      return w.differentials[static_cast<std::size_t>(a)] <
             w.differentials[static_cast<std::size_t>(b)];
    });
    for (int i = 0; i < w.taken; ++i) {
      w.counts[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = true;
    }
  }
  return w.handicap;
}

std::optional<float> HandicapOfScores(const GolferRecord& record) {
  // Checked here because Handicap clamps its count, which would turn an empty record into one
  // score of slot 1.
  if (record.totalScores < 1 || record.totalScores > kScoreSlots) return std::nullopt;
  ScoreSlots differentials{};
  std::int16_t sum = 0;
  return Handicap(record.scores, record.ratings, record.totalScores, differentials, sum);
}

// One round makes its differential the whole sum: 28 - 84 = -56, times 0.96 is -53.76.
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
