/*
 * Pins the colour conversions to fixed tables: PC order to ANSI order, the VGA values with their
 * xterm 256-colour indexes, and the SGR parameters written for each mode.
 */
#include "platform/real/colour.h"

#include <gtest/gtest.h>

namespace bravello::test {

namespace {

TEST(ColourTest, PcOrderToAnsiOrder) {
  // PC: black blue green cyan red magenta brown white; ANSI: black red green yellow blue
  // magenta cyan white.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(AnsiFromPc(pc), ansi[pc]) << pc;
}

TEST(ColourTest, VgaPaletteAndItsNearestXtermColours) {
  // The indexes follow from the xterm cube, 16 + 36r + 6g + b with levels 0, 95, 135, 175, 215,
  // 255. Brown (170, 85, 0) is nearest to levels 3, 1, 0: 16 + 108 + 6 = 130. The grey 170 is
  // nearer to 168 on the grey ramp, entry 248.
  const struct {
    Rgb vga;
    int xterm;
  } want[16] = {
      {{0, 0, 0}, 16},      {{0, 0, 170}, 19},     {{0, 170, 0}, 34},     {{0, 170, 170}, 37},
      {{170, 0, 0}, 124},   {{170, 0, 170}, 127},  {{170, 85, 0}, 130},   {{170, 170, 170}, 248},
      {{85, 85, 85}, 240},  {{85, 85, 255}, 63},   {{85, 255, 85}, 83},   {{85, 255, 255}, 87},
      {{255, 85, 85}, 203}, {{255, 85, 255}, 207}, {{255, 255, 85}, 227}, {{255, 255, 255}, 231}};
  for (int pc = 0; pc < 16; ++pc) {
    Rgb c = VgaColour(pc);
    EXPECT_EQ(c.r, want[pc].vga.r) << pc;
    EXPECT_EQ(c.g, want[pc].vga.g) << pc;
    EXPECT_EQ(c.b, want[pc].vga.b) << pc;
    EXPECT_EQ(Xterm256FromPc(pc), want[pc].xterm) << pc;
  }
}

TEST(ColourTest, SgrParameters) {
  std::string s;
  AppendForeground(s, 4, ColourMode::kTrueColour);
  EXPECT_EQ(s, "38;2;170;0;0");
  s.clear();
  AppendBackground(s, 6, ColourMode::k256);
  EXPECT_EQ(s, "48;5;130");
  s.clear();
  AppendForeground(s, 9, ColourMode::k16);
  EXPECT_EQ(s, "94");
  s.clear();
  AppendBackground(s, 1, ColourMode::k16);
  EXPECT_EQ(s, "44");
}

}  // namespace

}  // namespace bravello::test
