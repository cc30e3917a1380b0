// The 16 PC text colours as a terminal shows them: exact in 24-bit colour, approximated in the
// 256-colour palette, or the 16 ANSI colours (whose order differs from the PC's).
#pragma once

#include <cstdint>
#include <string>

namespace bravello {

enum class ColourMode {
  kTrueColour,  // 38;2;r;g;b
  k256,         // 38;5;n
  k16,          // 30-37 and 90-97
  k16Bold,      // 30-37, bold for the light colours (the Linux console)
};

struct Rgb {
  std::uint8_t r, g, b;
};

// The VGA palette of the 16 PC colours.
Rgb VgaColour(int pc);
// The ANSI colour number (0-7) of PC colour 0-7.
int AnsiFromPc(int pc);
// The entry of the xterm 256-colour cube or grey ramp nearest to PC colour 0-15.
int Xterm256FromPc(int pc);

// Appends the SGR parameters for a foreground (0-15) or background (0-7), without separator.
void AppendForeground(std::string& out, int pc, ColourMode mode);
void AppendBackground(std::string& out, int pc, ColourMode mode);

}  // namespace bravello
