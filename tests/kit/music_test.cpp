#include "kit/music.h"

#include <gtest/gtest.h>

#include <string>

namespace bravello {
namespace {

// The worked examples: the refusal tune and the message box's tune.
TEST(MusicParser, WorkedExamplesGiveTheirQueueEntries) {
  MusicParser parser;
  std::vector<MusicEntry> refusal = parser.Parse("MB L40 o4 ABAB");
  ASSERT_EQ(refusal.size(), 8U);
  EXPECT_TRUE(parser.Background());
  EXPECT_NEAR(refusal[0].frequency, 1760.0, 0.01);
  EXPECT_EQ(refusal[0].units, 17);  // 7/8 of 20 units
  EXPECT_EQ(refusal[1], (MusicEntry{0, 2}));
  EXPECT_NEAR(refusal[2].frequency, 1975.53, 0.01);

  std::vector<MusicEntry> message = parser.Parse("MB T240L64o3ABCDEFGo2ABCDEFG");
  ASSERT_EQ(message.size(), 14U);  // 5 units each, no gap
  EXPECT_NEAR(message[0].frequency, 880.0, 0.01);
  EXPECT_NEAR(message[7].frequency, 440.0, 0.01);
  for (const MusicEntry& e : message) EXPECT_EQ(e.units, 5);
}

// A long run of dots holds the note at the longest length instead of overflowing; each dot
// before that still lengthens it by half.
TEST(MusicParser, DotsLengthenUpToTheLongestNote) {
  MusicParser parser;
  std::vector<MusicEntry> dotted = parser.Parse("ML T120 L4 A.. P4.");
  ASSERT_EQ(dotted.size(), 2U);
  EXPECT_EQ(dotted[0].units, 450);  // 200, 300, 450
  EXPECT_EQ(dotted[1], (MusicEntry{0, 300}));

  std::vector<MusicEntry> held = parser.Parse("ML T32 L1 A" + std::string(60, '.') + " N1" +
                                              std::string(60, '.') + " P1" + std::string(60, '.'));
  ASSERT_EQ(held.size(), 3U);
  EXPECT_EQ(held[0].units, held[1].units);
  EXPECT_EQ(held[0].units, held[2].units);
  EXPECT_GT(held[0].units, 1'000'000);
  EXPECT_LT(held[0].units, 2'000'000);

  // Under MN the gap of a long note is an eighth of it, with no overflow either.
  std::vector<MusicEntry> normal = parser.Parse("MN A" + std::string(60, '.'));
  ASSERT_EQ(normal.size(), 2U);
  EXPECT_EQ(normal[0].units + normal[1].units, held[0].units);
}

}  // namespace
}  // namespace bravello
