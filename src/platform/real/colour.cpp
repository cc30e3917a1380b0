/*
 * Turns PC colour numbers into SGR parameters. AppendForeground and AppendBackground first mask
 * the number, then the mode picks the route: RGB values from kVga, a palette index from
 * Xterm256FromPc, or an ANSI number through AnsiFromPc. The palette indexes come from running
 * Nearest256 over kVga, so a change to kVga moves the exact and the approximated colours together.
 */
#include "platform/real/colour.h"

#include <array>
#include <limits>

namespace bravello {

namespace {

constexpr std::array<Rgb, 16> kVga = {{{0x00, 0x00, 0x00},
                                       {0x00, 0x00, 0xAA},
                                       {0x00, 0xAA, 0x00},
                                       {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00},
                                       {0xAA, 0x00, 0xAA},
                                       {0xAA, 0x55, 0x00},
                                       {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55},
                                       {0x55, 0x55, 0xFF},
                                       {0x55, 0xFF, 0x55},
                                       {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55},
                                       {0xFF, 0x55, 0xFF},
                                       {0xFF, 0xFF, 0x55},
                                       {0xFF, 0xFF, 0xFF}}};

// PC numbers keep blue in bit 0 and red in bit 2, ANSI numbers the reverse, so the table swaps
// those bits: 1 (blue) becomes 4, and 6 becomes 3.
constexpr std::array<int, 8> kAnsiFromPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr int Distance(Rgb a, int r, int g, int b) {
  int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// Tries the 6x6x6 cube (entries 16-231), then the grey ramp (232-255). Entries 0-15 are never
// returned, as their colours differ between terminals.
constexpr int Nearest256(Rgb c) {
  int best = 16, bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 216; ++i) {
    int d = Distance(c, kCubeLevels[static_cast<std::size_t>(i / 36)],
                     kCubeLevels[static_cast<std::size_t>(i / 6 % 6)],
                     kCubeLevels[static_cast<std::size_t>(i % 6)]);
    if (d < bestDistance) best = 16 + i, bestDistance = d;
  }
  for (int i = 0; i < 24; ++i) {
    int level = 8 + 10 * i;
    int d = Distance(c, level, level, level);
    // A grey must be strictly nearer to replace a cube entry. For AA AA AA (170) the cube's 175 is
    // at distance 75 and the ramp's 168 at 12, so i = 16 wins and gives 248.
    if (d < bestDistance) best = 232 + i, bestDistance = d;
  }
  return best;
}

void AppendInt(std::string& out, int v) { out += std::to_string(v); }

void AppendRgb(std::string& out, Rgb c) {
  AppendInt(out, c.r);
  out += ';';
  AppendInt(out, c.g);
  out += ';';
  AppendInt(out, c.b);
}

}  // namespace

Rgb VgaColour(int pc) { return kVga[static_cast<std::size_t>(pc & 15)]; }

int AnsiFromPc(int pc) { return kAnsiFromPc[static_cast<std::size_t>(pc & 7)]; }

int Xterm256FromPc(int pc) {
  // Worked out by the compiler: the search costs the start-up nothing.
  static constexpr std::array<int, 16> kTable = [] {
    std::array<int, 16> t{};
    for (int i = 0; i < 16; ++i)
      t[static_cast<std::size_t>(i)] = Nearest256(kVga[static_cast<std::size_t>(i)]);
    return t;
  }();
  return kTable[static_cast<std::size_t>(pc & 15)];
}

void AppendForeground(std::string& out, int pc, ColourMode mode) {
  // Must come before the test for 8 and above: 17 wraps to 1 and gives 34, where unmasked it would
  // count as a light colour.
  pc &= 15;
  switch (mode) {
    case ColourMode::kTrueColour:
      out += "38;2;";
      AppendRgb(out, kVga[static_cast<std::size_t>(pc)]);
      return;
    case ColourMode::k256:
      out += "38;5;";
      AppendInt(out, Xterm256FromPc(pc));
      return;
    // Light colours use the 90 range with the hue of their dark partner: 12 gives 90 +
    // AnsiFromPc(12) = 91.
    case ColourMode::k16: AppendInt(out, (pc >= 8 ? 90 : 30) + AnsiFromPc(pc)); return;
    case ColourMode::k16Bold:  // the renderer adds bold (1) or normal (22) for the light colours
      AppendInt(out, 30 + AnsiFromPc(pc));
      return;
  }
}

void AppendBackground(std::string& out, int pc, ColourMode mode) {
  // Backgrounds have no light half, so 12 is drawn as 4 in every mode.
  pc &= 7;
  switch (mode) {
    case ColourMode::kTrueColour:
      out += "48;2;";
      AppendRgb(out, kVga[static_cast<std::size_t>(pc)]);
      return;
    case ColourMode::k256:
      out += "48;5;";
      AppendInt(out, Xterm256FromPc(pc));
      return;
    case ColourMode::k16:
    case ColourMode::k16Bold: AppendInt(out, 40 + AnsiFromPc(pc)); return;
  }
}

}  // namespace bravello
