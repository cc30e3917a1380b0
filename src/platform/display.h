// The text-screen data that the machine shows: 80x25 cells of code page 437 with colours.
#pragma once

#include <array>
#include <cstdint>

namespace bravello {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPages = 6;

// One character cell. fg 0-15, bg 0-7, blink separate.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;

  friend bool operator==(const Cell&, const Cell&) = default;
};

// One page of cells; rows and columns count from 1.
struct TextPage {
  std::array<Cell, kRows * kCols> cells{};

  Cell& At(int row, int col) {
    return cells[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
  }
  [[nodiscard]] const Cell& At(int row, int col) const {
    return cells[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
  }
  friend bool operator==(const TextPage&, const TextPage&) = default;
};

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = true;

  friend bool operator==(const CursorState&, const CursorState&) = default;
};

}  // namespace bravello
