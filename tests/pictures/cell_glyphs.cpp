#include "cell_glyphs.h"

#include <array>

namespace bravello::pictures {

namespace {

// Single lines run through the middle of the cell; double ones one unit to each side of it.
constexpr int kMidX = 4;
constexpr int kMidY = 8;

// The arms of a line-drawing character, each 0 (none), 1 (single) or 2 (double).
struct Arms {
  int up, down, left, right;
};

// Codes 179 to 218, as the digits up, down, left, right.
constexpr std::array<int, 40> kArms = {
    1100, 1110, 1120, 2210, 210,  120,  2220, 2200, 220,  2020,  // 179-188
    2010, 1020, 110,  1001, 1011, 111,  1101, 11,   1111, 1102,  // 189-198
    2201, 2002, 202,  2022, 222,  2202, 22,   2222, 1022, 2011,  // 199-208
    122,  211,  2001, 1002, 102,  201,  2211, 1122, 1010, 101,   // 209-218
};

Arms ArmsOf(std::uint8_t code) {
  int a = kArms[static_cast<std::size_t>(code - 179)];
  return {a / 1000, a / 100 % 10, a / 10 % 10, a % 10};
}

// The positions of the lines of a kind across the cell: none, the middle, or both sides of it.
std::vector<int> Lines(int kind, int mid) {
  if (kind == 0) return {};
  if (kind == 1) return {mid};
  return {mid - 1, mid + 1};
}

void Horizontal(std::vector<CellRect>& out, int y, int from, int to) {
  out.push_back({from, y, to - from + 1, 1});
}
void Vertical(std::vector<CellRect>& out, int x, int from, int to) {
  out.push_back({x, from, 1, to - from + 1});
}

// Double lines both ways: each line stops where an arm crosses it and otherwise reaches the
// far line of the other pair, which makes the corners nest (the outer line round the inner).
std::vector<CellRect> DoubleBoth(const Arms& a) {
  std::vector<CellRect> out;
  const int lastX = kCellWidth - 1;
  const int lastY = kCellHeight - 1;
  const int left = kMidX - 1, right = kMidX + 1, top = kMidY - 1, bottom = kMidY + 1;
  // One line of a pair: `cut` when the arm on its side crosses it; `before` and `after` the
  // arms at its two ends; `near` and `far` the lines it meets.
  auto line = [&](bool horizontal, int at, bool cut, bool before, bool after, int nearLow,
                  int nearHigh) {
    const int last = horizontal ? lastX : lastY;
    auto put = [&](int from, int to) {
      if (horizontal) {
        Horizontal(out, at, from, to);
      } else {
        Vertical(out, at, from, to);
      }
    };
    if (cut || (before && after)) {
      if (cut) {
        if (before) put(0, nearLow);
        if (after) put(nearHigh, last);
      } else {
        put(0, last);
      }
    } else if (before) {
      put(0, nearHigh);
    } else if (after) {
      put(nearLow, last);
    }
  };
  line(true, top, a.up != 0, a.left != 0, a.right != 0, left, right);
  line(true, bottom, a.down != 0, a.left != 0, a.right != 0, left, right);
  line(false, left, a.left != 0, a.up != 0, a.down != 0, top, bottom);
  line(false, right, a.right != 0, a.up != 0, a.down != 0, top, bottom);
  return out;
}

// Otherwise a line with arms on both sides crosses the cell; a line with one arm stops at the
// nearer of the crossing lines when they run on through the cell (a tee), at the farther one
// when they end there (a corner).
std::vector<CellRect> Mixed(const Arms& a) {
  std::vector<CellRect> out;
  const std::vector<int> across = Lines(a.left != 0 ? a.left : a.right, kMidY);  // horizontal lines
  const std::vector<int> down = Lines(a.up != 0 ? a.up : a.down, kMidX);         // vertical lines
  const int lastX = kCellWidth - 1;
  const int lastY = kCellHeight - 1;
  const int firstDown = down.empty() ? kMidX : down.front();
  const int lastDown = down.empty() ? kMidX : down.back();
  const int firstAcross = across.empty() ? kMidY : across.front();
  const int lastAcross = across.empty() ? kMidY : across.back();
  const bool verticalThrough = a.up != 0 && a.down != 0;
  const bool horizontalThrough = a.left != 0 && a.right != 0;
  for (int y : across) {
    if (horizontalThrough) {
      Horizontal(out, y, 0, lastX);
    } else if (a.left != 0) {
      Horizontal(out, y, 0, verticalThrough ? firstDown : lastDown);
    } else {
      Horizontal(out, y, verticalThrough ? lastDown : firstDown, lastX);
    }
  }
  for (int x : down) {
    if (verticalThrough) {
      Vertical(out, x, 0, lastY);
    } else if (a.up != 0) {
      Vertical(out, x, 0, horizontalThrough ? firstAcross : lastAcross);
    } else {
      Vertical(out, x, horizontalThrough ? lastAcross : firstAcross, lastY);
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<CellRect>> ShapeOf(std::uint8_t code) {
  constexpr int w = kCellWidth, h = kCellHeight;
  switch (code) {
    case 219: return std::vector<CellRect>{{0, 0, w, h}};
    case 220: return std::vector<CellRect>{{0, h / 2, w, h / 2}};
    case 221: return std::vector<CellRect>{{0, 0, (w + 1) / 2, h}};
    case 222: return std::vector<CellRect>{{(w + 1) / 2, 0, w / 2, h}};
    case 223: return std::vector<CellRect>{{0, 0, w, h / 2}};
    default: break;
  }
  if (code < 179 || code > 218) return std::nullopt;
  const Arms a = ArmsOf(code);
  const bool doubleBoth = (a.up == 2 || a.down == 2) && (a.left == 2 || a.right == 2);
  return doubleBoth ? DoubleBoth(a) : Mixed(a);
}

std::optional<double> ShadeOf(std::uint8_t code) {
  if (code < 176 || code > 178) return std::nullopt;
  return (code - 175) * 0.25;
}

}  // namespace bravello::pictures
