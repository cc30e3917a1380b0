// Which colours a terminal gets: the colour mode from its environment and its answers to the
// start-up queries, and the VGA palette for a terminal left with the 16 ANSI colours.
#pragma once

#include <string>
#include <string_view>

#include "platform/real/colour.h"

namespace bravello {

// What the terminal has told of its colours.
struct ColourFacts {
  std::string_view term = {};        // TERM
  std::string_view colorterm = {};   // COLORTERM
  std::string_view version = {};     // its answer to XTVERSION: name and version, "" when none
  std::string_view sgrReport = {};   // its DECRQSS answer for the SGR set by the colour probe
  bool answersPaletteQuery = false;  // it answered the OSC 4 query of a palette entry
};

struct ColourChoice {
  ColourMode mode = ColourMode::k16;
  bool setPalette = false;  // give the 16 ANSI colours the VGA values while the program runs
  friend bool operator==(const ColourChoice&, const ColourChoice&) = default;
};

ColourChoice ChooseColours(const ColourFacts& facts);

// The Linux console: no queries, bold for the light colours.
bool IsLinuxConsole(std::string_view term);

// The SGR that the colour probe sets before it asks DECRQSS for it back.
constexpr std::string_view kColourProbe = "\x1b[48;2;1;2;3m";

// OSC 4 setting the 16 ANSI entries to the VGA colours of the PC colours drawn with them.
std::string VgaPaletteBytes();
// OSC 104: the terminal's own palette back.
constexpr std::string_view kOwnPalette = "\x1b]104\x1b\\";

}  // namespace bravello
