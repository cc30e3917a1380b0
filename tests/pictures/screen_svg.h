// A text screen as an SVG picture: the 16 VGA colours, the code page 437 glyphs, the cursor
// and blinking cells as the PC showed them.
#pragma once

#include <string>

#include "platform/display.h"

namespace bravello::pictures {

// The picture of the page, 80 by 25 cells of 9 by 16 units, drawn `scale` times that size.
// Frames and blocks are drawn as shapes, the other characters as text placed cell by cell.
std::string ScreenSvg(const TextPage& page, const CursorState& cursor, double scale = 1.25);

// "#rrggbb" of PC colour 0-15.
std::string ColourHex(int pc);

// The text with &, < and > as XML wants them.
std::string XmlEscaped(std::string_view text);

}  // namespace bravello::pictures
