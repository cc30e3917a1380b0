#include "player/banner.h"

#include <gtest/gtest.h>

#include "harness/kit_fixture.h"

namespace bravello::test {
namespace {

// '#' is the full block (219), '^' the upper half block (223).
std::string Blocks(std::string text) {
  for (char& c : text) {
    if (c == '#') c = '\xDB';
    if (c == '^') c = '\xDF';
  }
  return text;
}

TEST(BannerTest, TheStandsAsGivenOverBravAndEllo) {
  KitBench b(kPlayersKit);
  DrawBanner(b.kit);
  // THE, centred between 33 and 49: from column 33, its top line over the box's top edge.
  EXPECT_EQ(b.Block(6, 33, 9, 47),
            (TextRows{std::string(15, '\xDF'), Blocks(" ^#^  # #  #^^ "), Blocks("  #   #^#  #^  "),
                      Blocks("  ^   ^ ^  ^^^ ")}));
  EXPECT_EQ(b.At(6, 33).fg, 7);
  EXPECT_EQ(b.At(7, 34).fg, 9);
  EXPECT_EQ(b.At(7, 34).bg, 6);
  // The box frame around it, black on white, with its shadow.
  EXPECT_EQ(b.At(6, 31).ch, 201);
  EXPECT_EQ(b.At(10, 49).ch, 188);
  EXPECT_EQ(b.At(10, 31).fg, 0);
  EXPECT_EQ(b.At(10, 31).bg, 7);
  EXPECT_EQ(b.At(11, 50).ch, 219);

  // BRAV centred between 15 and 37 (from column 16), ELLO between 44 and 65 (from 44).
  EXPECT_EQ(b.Block(12, 16, 15, 35),
            (TextRows{std::string(20, '\xDF'), Blocks(" #^#  #^#  #^#  # # "),
                      Blocks(" #^#  ##^  #^#  # # "), Blocks(" ^^   ^ ^  ^ ^   ^  ")}));
  EXPECT_EQ(b.Block(12, 44, 15, 63),
            (TextRows{std::string(20, '\xDF'), Blocks(" #^^  #    #    #^# "),
                      Blocks(" #^   #    #    # # "), Blocks(" ^^^  ^^^  ^^^  ^^^ ")}));
  // The E of ELLO is the E of THE.
  for (int row = 7; row <= 9; ++row) EXPECT_EQ(b.Text(row + 6, 45, 3), b.Text(row, 44, 3));
}

}  // namespace
}  // namespace bravello::test
