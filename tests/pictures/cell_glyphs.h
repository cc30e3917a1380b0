// The line-drawing and block characters of code page 437 as rectangles of a character cell, so
// that frames join up in a picture whatever font shows the text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace bravello::pictures {

// A character cell is 9 by 16 units, as on the VGA text screen.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;

struct CellRect {
  int x = 0, y = 0, w = 0, h = 0;  // within the cell
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The rectangles that make a line-drawing character (179-218) or a block (219-223), drawn in
// the foreground colour; nothing for any other code.
std::optional<std::vector<CellRect>> ShapeOf(std::uint8_t code);

// How much of the cell the foreground covers in a shade character (176-178: a quarter, a
// half, three quarters); nothing for any other code.
std::optional<double> ShadeOf(std::uint8_t code);

}  // namespace bravello::pictures
