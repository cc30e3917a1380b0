// The sixteen PC text colours by their numbers, as the screen takes them.
#pragma once

namespace bravello {

enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kWhite = 7,
  kGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kBrightWhite = 15,
};

// A foreground that blinks: the colour's number plus 16.
constexpr int Blinking(Colour c) { return c + 16; }

// DrawBox's shadow colour for a box without a shadow.
constexpr int kNoShadow = -1;

}  // namespace bravello
