#include "screen_svg.h"

#include <cstdio>
#include <map>
#include <utility>

#include "cell_glyphs.h"
#include "platform/cp437.h"
#include "platform/real/colour.h"

namespace bravello::pictures {

namespace {

constexpr int kWidth = kCols * kCellWidth;
constexpr int kHeight = kRows * kCellHeight;
// The text's baseline within a cell, and its size.
constexpr int kBaseline = 12;
// Each glyph is also placed at its own cell; where a viewer places only the first glyph of a
// text, the size makes the usual monospace fonts (0.6 em wide) fill the cells exactly.
constexpr double kFontSize = kCellWidth / 0.602;
constexpr double kGlyphInset = 0;

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The colour the foreground shows in a cell: on a blinking cell, the foreground's own colour
// half the time (the class "b" blinks it).
std::string Attributes(int fg, bool blink) {
  std::string out = " fill=\"" + ColourHex(fg) + "\"";
  if (blink) out += " class=\"b\"";
  return out;
}

bool IsBlank(std::uint8_t ch) { return ch == 0 || ch == ' ' || ch == 255; }

// Backgrounds: one rectangle for each run of a colour along a row.
void Backgrounds(std::string& out, const TextPage& page) {
  for (int row = 1; row <= kRows; ++row) {
    int col = 1;
    while (col <= kCols) {
      const int bg = page.At(row, col).bg;
      int end = col;
      while (end < kCols && page.At(row, end + 1).bg == bg) ++end;
      if (bg != 0) {
        out += "<rect x=\"" + Num((col - 1) * kCellWidth) + "\" y=\"" +
               Num((row - 1) * kCellHeight) + "\" width=\"" + Num((end - col + 1) * kCellWidth) +
               "\" height=\"" + Num(kCellHeight) + "\" fill=\"" + ColourHex(bg) + "\"/>\n";
      }
      col = end + 1;
    }
  }
}

// Frames, blocks and shades: the outlines of each colour gathered into one path.
class Shapes {
 public:
  // False when the cell's character is not drawn as a shape.
  bool Add(const Cell& cell, int row, int col) {
    const int x0 = (col - 1) * kCellWidth;
    const int y0 = (row - 1) * kCellHeight;
    if (std::optional<double> shade = ShadeOf(cell.ch)) {
      shades_ += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(kCellWidth) +
                 "\" height=\"" + Num(kCellHeight) + "\" fill-opacity=\"" + Num(*shade) + "\"" +
                 Attributes(cell.fg, cell.blink) + "/>\n";
      return true;
    }
    std::optional<std::vector<CellRect>> rects = ShapeOf(cell.ch);
    if (!rects) return false;
    std::string& d = paths_[{cell.fg, cell.blink}];
    for (const CellRect& r : *rects) {
      d += "M" + Num(x0 + r.x) + " " + Num(y0 + r.y) + "h" + Num(r.w) + "v" + Num(r.h) + "h" +
           Num(-r.w) + "z";
    }
    return true;
  }

  [[nodiscard]] std::string Svg() const {
    std::string out = shades_;
    for (const auto& [key, d] : paths_) {
      out += "<path d=\"" + d + "\"" + Attributes(key.first, key.second) + "/>\n";
    }
    return out;
  }

 private:
  std::map<std::pair<int, bool>, std::string> paths_;
  std::string shades_;
};

// The other characters: one text element for each run of a colour along a row, each glyph
// placed at its own cell.
void Texts(std::string& out, Shapes& shapes, const TextPage& page) {
  for (int row = 1; row <= kRows; ++row) {
    int col = 1;
    while (col <= kCols) {
      const Cell& first = page.At(row, col);
      if (IsBlank(first.ch) || ShapeOf(first.ch) || ShadeOf(first.ch)) {
        if (!IsBlank(first.ch)) shapes.Add(first, row, col);
        ++col;
        continue;
      }
      std::string xs;
      std::string glyphs;
      int end = col;
      for (; end <= kCols; ++end) {
        const Cell& c = page.At(row, end);
        if (c.fg != first.fg || c.blink != first.blink || IsBlank(c.ch) || ShapeOf(c.ch) ||
            ShadeOf(c.ch))
          break;
        if (!xs.empty()) xs += ' ';
        xs += Num((end - 1) * kCellWidth + kGlyphInset);
        glyphs += XmlEscaped(Cp437Utf8(c.ch));
      }
      out += "<text x=\"" + xs + "\" y=\"" + Num((row - 1) * kCellHeight + kBaseline) + "\"" +
             Attributes(first.fg, first.blink) + ">" + glyphs + "</text>\n";
      col = end;
    }
  }
}

void Cursor(std::string& out, const TextPage& page, const CursorState& cursor) {
  if (!cursor.visible || cursor.row < 1 || cursor.row > kRows || cursor.col < 1 ||
      cursor.col > kCols)
    return;
  const Cell& cell = page.At(cursor.row, cursor.col);
  out += "<rect class=\"c\" x=\"" + Num((cursor.col - 1) * kCellWidth) + "\" y=\"" +
         Num((cursor.row - 1) * kCellHeight + 13) + "\" width=\"" + Num(kCellWidth) +
         "\" height=\"2\" fill=\"" + ColourHex(cell.fg) + "\"/>\n";
}

}  // namespace

std::string ColourHex(int pc) {
  const Rgb c = VgaColour(pc);
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
  return buf;
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ScreenSvg(const TextPage& page, const CursorState& cursor, double scale) {
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth * scale) +
                    "\" height=\"" + Num(kHeight * scale) + "\" viewBox=\"0 0 " + Num(kWidth) +
                    " " + Num(kHeight) + "\">\n";
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Liberation "
      "Mono',Consolas,Menlo,monospace;font-size:" +
      Num(kFontSize) +
      "px;white-space:pre}"
      ".b{animation:blink 1.07s step-end infinite}.c{animation:blink .53s step-end infinite}"
      "@keyframes blink{50%{opacity:0}}</style>\n";
  out +=
      "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n<g "
      "shape-rendering=\"crispEdges\">\n";
  std::string texts;
  Shapes shapes;
  Backgrounds(out, page);
  Texts(texts, shapes, page);
  out += shapes.Svg();
  Cursor(out, page, cursor);
  out += "</g>\n" + texts + "</svg>\n";
  return out;
}

}  // namespace bravello::pictures
