#include "records/handicap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "kit/numtext.h"

namespace bravello::test {
namespace {

struct Slot {
  std::int16_t score;
  float rating;
};

float HandicapFor(const std::vector<Slot>& slots, int n, ScoreSlots* differentials = nullptr) {
  ScoreSlots scores{};
  RatingSlots ratings{};
  for (std::size_t i = 0; i < slots.size(); ++i) {
    scores[i + 1] = slots[i].score;
    ratings[i + 1] = slots[i].rating;
  }
  ScoreSlots diffs{};
  std::int16_t sum = 0;
  float h = Handicap(scores, ratings, n, diffs, sum);
  if (differentials) *differentials = diffs;
  return h;
}

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Twenty rounds whose differentials are, slot by slot: 14 (14.5 to even), 16 (15.5 to even),
// 8, 18, 4, 10, 4, 4, 29, 6, 3, 17, 2, 25, 6, 1, 16, 12, 1, 22.
const std::vector<Slot> kRounds = {{85, 70.5F}, {86, 70.5F}, {78, 70.0F}, {90, 72.3F}, {75, 71.5F},
                                   {80, 69.8F}, {74, 70.5F}, {77, 72.5F}, {99, 70.1F}, {76, 70.0F},
                                   {73, 70.4F}, {88, 71.0F}, {72, 69.5F}, {95, 70.0F}, {79, 73.5F},
                                   {71, 70.0F}, {84, 68.0F}, {82, 70.2F}, {70, 69.0F}, {93, 71.0F}};

TEST(HandicapTest, EveryCountOverTwentyRounds) {
  // The expected single-precision results, bit for bit: the k smallest differentials summed,
  // divided by k in single precision, times the single 0x3F75C28F.
  struct Case {
    int n;
    std::uint32_t bits;
    const char* shown;
  };
  const Case cases[] = {
      {1, 0x41570a3d, "13.44"},  {2, 0x41570a3d, "13.44"},  {3, 0x40f5c28f, " 7.68"},
      {4, 0x40f5c28f, " 7.68"},  {5, 0x4075c28f, " 3.84"},  {6, 0x40b851eb, " 5.76"},
      {7, 0x4075c28f, " 3.84"},  {8, 0x4075c28f, " 3.84"},  {9, 0x4075c28f, " 3.84"},
      {10, 0x4075c28f, " 3.84"}, {11, 0x40570a3d, " 3.36"}, {12, 0x40666666, " 3.60"},
      {13, 0x4047ae14, " 3.12"}, {14, 0x4047ae14, " 3.12"}, {15, 0x4047ae14, " 3.12"},
      {16, 0x403851eb, " 2.88"}, {17, 0x403851eb, " 2.88"}, {18, 0x403851eb, " 2.88"},
      {19, 0x40199999, " 2.40"}, {20, 0x40199999, " 2.40"},
  };
  for (const Case& c : cases) {
    float h = HandicapFor(kRounds, c.n);
    EXPECT_EQ(Bits(h), c.bits) << "n = " << c.n << ": " << h;
    EXPECT_EQ(FormatMask("##.##", h), c.shown) << "n = " << c.n;
  }
}

TEST(HandicapTest, SingleRoundsAtTheEdges) {
  struct Case {
    Slot slot;
    std::uint32_t bits;
    const char* shown;
  };
  const Case cases[] = {
      {{90, 70.0F}, 0x41999999, "19.20"},   // 20 x 0.96 in single precision
      {{85, 70.5F}, 0x41570a3d, "13.44"},   // 14.5 rounds down to 14
      {{86, 70.5F}, 0x4175c28f, "15.36"},   // 15.5 rounds up to 16
      {{107, 70.0F}, 0x420e147b, "35.52"},  // 37 stays under the cap
      {{108, 70.0F}, 0x42100000, "36.00"},  // 38 gives 36.48, capped at 36.0
      {{134, 64.0F}, 0x42100000, "36.00"}, {{54, 64.0F}, 0xc1199999, "-9.60"},  // no lower bound
      {{70, 70.0F}, 0x00000000, " 0.00"},
  };
  for (const Case& c : cases) {
    float h = HandicapFor({c.slot}, 1);
    EXPECT_EQ(Bits(h), c.bits) << c.slot.score << " on " << c.slot.rating << ": " << h;
    EXPECT_EQ(FormatMask("##.##", h), c.shown);
  }
}

TEST(HandicapTest, AverageIsTakenInSinglePrecision) {
  // Sixteen rounds whose six smallest differentials sum to 7: 7/6 and the product rounded to
  // single give 0x3F8F5C28, one below the single nearest 1.12.
  std::vector<Slot> rounds(16, Slot{80, 70.0F});
  for (int i = 0; i < 5; ++i) rounds[static_cast<std::size_t>(i)] = Slot{71, 70.0F};
  rounds[5] = Slot{72, 70.0F};
  EXPECT_EQ(Bits(HandicapFor(rounds, 16)), 0x3f8f5c28U);
}

// A rating that is no number (a damaged file) gives the largest differential, as a difference
// beyond 16 bits does: never a 0 that would lower the handicap.
TEST(HandicapTest, ARatingThatIsNoNumberNeverLowersTheHandicap) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ScoreSlots d{};
  EXPECT_EQ(HandicapFor({{90, nan}}, 1, &d), 36.0F);
  EXPECT_EQ(d[1], 32767);
  EXPECT_EQ(FormatMask("##.##", HandicapFor({{90, nan}, {90, 70.0F}}, 2)), "19.20");
  EXPECT_EQ(HandicapFor({{90, 1e30F}}, 1), -32768 * std::bit_cast<float>(0x3F75C28FU));
}

TEST(HandicapTest, TheRangeOfTheRuleAndTheHandicapOfARecord) {
  EXPECT_EQ(FormatMask("###.##", LowestHandicap()), "-53.76");  // 28 on 84: -56 x 0.96
  EXPECT_EQ(HandicapRangeText(), "-53.76 to 36");
  GolferRecord r;
  EXPECT_EQ(HandicapOfScores(r), std::nullopt);
  r.totalScores = 2;
  r.scores[1] = 90;
  r.ratings[1] = 70.0F;
  r.scores[2] = 85;
  r.ratings[2] = 70.5F;
  EXPECT_EQ(HandicapOfScores(r), HandicapFor({{90, 70.0F}, {85, 70.5F}}, 2));
  r.totalScores = 21;
  EXPECT_EQ(HandicapOfScores(r), std::nullopt);
}

TEST(HandicapTest, LeavesTheDifferentialsSorted) {
  ScoreSlots d{};
  HandicapFor(kRounds, 6, &d);
  EXPECT_EQ((std::vector<int>(d.begin() + 1, d.begin() + 7)),
            (std::vector<int>{4, 8, 10, 14, 16, 18}));
}

}  // namespace
}  // namespace bravello::test
