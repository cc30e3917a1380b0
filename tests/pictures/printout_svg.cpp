/*
 * Turns a printer's byte stream into an SVG drawing in two steps. PrintedPages walks the bytes
 * once with a Head that carries position, pitch and style, and stores each printed character with
 * the values in force at that moment. PrintoutSvg needs no printer state after that: it sizes the
 * sheets from the line counts and gathers neighbouring characters into text elements. Both work in
 * paper units, and the scale touches only the outer width and height.
 */
#include "printout_svg.h"

#include <algorithm>
#include <cstdio>

#include "platform/cp437.h"
#include "screen_svg.h"

namespace bravello::pictures {

namespace {

constexpr char kEsc = 27;
constexpr double kPaperWidth = 8.5 * kUnitsPerInch;
constexpr double kMargin = 0.5 * kUnitsPerInch;
constexpr double kPageGap = 24;

// The printer's state between bytes. The line number is kept outside it, so a reset leaves the
// paper where it is.
struct Head {
  double cpi = 10;
  bool condensed = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool wide = false;      // ESC W 1
  bool wideLine = false;  // SO, to the end of the line
  double x = 0;

  [[nodiscard]] double Pitch() const {
    // Condensing 12 to the inch gives 20, any other pitch 17.14. At 20 a cell is 96 / 20 = 4.8
    // units, or 9.6 when wide; both wide flags together still double only once.
    const double cpi10 = condensed ? (cpi == 12 ? 20 : 17.14) : cpi;
    return kUnitsPerInch / cpi10 * (wide || wideLine ? 2 : 1);
  }
};

// The number of parameter bytes of ESC and the command; commands the picture ignores too.
int ParameterBytes(char command) {
  switch (command) {
    case '-':
    case 'W':
    case 'J':
    case 'A':
    case '3':
    case 'Q':
    case 'l':
    case 'x':
    case 'k':
    case 'S':
    case 'U':
    case 'p':
    case 'w':
    case 'q':
    case 'R':
    case 't':
    case 'r':
    case '!': return 1;
    case '$':
    case '\\': return 2;
    // An unlisted command takes no parameter, so the byte after it is read as text or a control.
    default: return 0;
  }
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::vector<PrintedPage> PrintedPages(std::string_view bytes) {
  std::vector<PrintedPage> pages(1);
  Head head;
  int line = 0;
  // Looked up at each use, because adding a page can move the vector's elements.
  auto page = [&]() -> PrintedPage& { return pages.back(); };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char b = bytes[i];
    if (b == kEsc && i + 1 < bytes.size()) {
      const char command = bytes[++i];
      // Only a peek: the parameter is consumed by the skip after the switch. At the end of the job
      // it reads as 0, which means off.
      const char n = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
      const bool on = n == 1 || n == '1';
      switch (command) {
        // This also returns the head to the left margin.
        case '@': head = Head{}; break;
        case 'P':
          head.cpi = 10;
          head.condensed = false;
          break;
        case 'M':
          head.cpi = 12;
          head.condensed = false;
          break;
        case 'g':
          head.cpi = 15;
          head.condensed = false;
          break;
        case 15: head.condensed = true; break;
        case 'E':
        case 'G': head.bold = true; break;
        case 'F':
        case 'H': head.bold = false; break;
        case '4': head.italic = true; break;
        case '5': head.italic = false; break;
        case '-': head.underline = on; break;
        case 'W': head.wide = on; break;
        case 14: head.wideLine = true; break;
        default: break;
      }
      // For ESC - 1 D, i moves from the minus to the 1, and the loop's own step goes on to D.
      i += static_cast<std::size_t>(ParameterBytes(command));
      continue;
    }
    switch (b) {
      case '\r': head.x = 0; break;
      case '\n':
        ++line;
        // Only the one-line double width ends here; ESC W and x carry over.
        head.wideLine = false;
        break;
      case '\f':
        page().lines = line;
        pages.emplace_back();
        line = 0;
        head.x = 0;
        break;
      case 8: head.x = std::max(0.0, head.x - head.Pitch()); break;
      case 14: head.wideLine = true; break;
      case 15: head.condensed = true; break;
      case 18: head.condensed = false; break;
      case 20: head.wideLine = false; break;
      default:
        // The cast keeps codes from 128 up printable where char is signed.
        if (static_cast<unsigned char>(b) >= 32 && b != 127) {
          const double pitch = head.Pitch();
          if (b != ' ') {
            page().chars.push_back({head.x, line, pitch, static_cast<std::uint8_t>(b), head.bold,
                                    head.italic, head.underline});
          }
          head.x += pitch;
        }
        break;
    }
  }
  int used = line;
  for (const PrintedChar& c : page().chars) used = std::max(used, c.line + 1);
  page().lines = used;
  // A closing form feed opens a page that stays blank, so it is dropped. An empty job keeps its
  // single page.
  if (pages.size() > 1 && page().chars.empty() && used == 0) pages.pop_back();
  return pages;
}

std::string PrintoutSvg(std::string_view bytes, double scale) {
  const std::vector<PrintedPage> pages = PrintedPages(bytes);
  std::vector<double> heights;
  double total = 0;
  for (const PrintedPage& p : pages) {
    // A page without lines gets the height of one, 96 + 16 = 112 units.
    heights.push_back(2 * kMargin + std::max(1, p.lines) * kLineHeight);
    total += heights.back() + kPageGap;
  }
  total -= kPageGap;
  const double width = kPaperWidth + 8;
  std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width * scale) +
                    "\" height=\"" + Num((total + 8) * scale) + "\" viewBox=\"0 0 " + Num(width) +
                    " " + Num(total + 8) + "\">\n";
  out +=
      "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,Menlo,monospace;"
      "fill:#222233;white-space:pre}.bold{font-weight:bold}.italic{font-style:italic}</style>\n";
  double top = 0;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const double h = heights[k];
    out += "<rect x=\"5\" y=\"" + Num(top + 5) + "\" width=\"" + Num(kPaperWidth) + "\" height=\"" +
           Num(h) + "\" fill=\"#00000022\"/>\n";
    out += "<rect x=\"2\" y=\"" + Num(top + 2) + "\" width=\"" + Num(kPaperWidth) + "\" height=\"" +
           Num(h) + "\" fill=\"#fdfdf8\" stroke=\"#c8c8c0\"/>\n";
    // One text element for each run of characters alike along a line, each glyph at its place.
    const std::vector<PrintedChar>& chars = pages[k].chars;
    for (std::size_t i = 0; i < chars.size();) {
      const PrintedChar& c = chars[i];
      const double y = top + 2 + kMargin + (c.line + 1) * kLineHeight - 4;
      // The glyph fills its cell: a monospace advance is 0.6 of the font size.
      const double size = c.width / 0.602;
      std::string xs;
      std::string glyphs;
      std::size_t j = i;
      for (; j < chars.size(); ++j) {
        const PrintedChar& d = chars[j];
        // Exact comparison works because the head advanced by this same addition. A space leaves a
        // gap and so starts a new run.
        const bool next = j == i || d.x == chars[j - 1].x + chars[j - 1].width;
        if (!next || d.line != c.line || d.width != c.width || d.bold != c.bold ||
            d.italic != c.italic)
          break;
        if (!xs.empty()) xs += ' ';
        // An x for every glyph holds the columns whatever the font's real advance.
        xs += Num(2 + kMargin + d.x);
        glyphs += XmlEscaped(Cp437Utf8(d.ch));
        if (d.underline) {
          out += "<rect x=\"" + Num(2 + kMargin + d.x) + "\" y=\"" + Num(y + 2) + "\" width=\"" +
                 Num(d.width) + "\" height=\"1\" fill=\"#222233\"/>\n";
        }
      }
      std::string cls;
      if (c.bold) cls += "bold";
      if (c.italic) cls += cls.empty() ? "italic" : " italic";
      out += "<text x=\"" + xs + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) + "\"";
      if (!cls.empty()) out += " class=\"" + cls + "\"";
      out += ">" + glyphs + "</text>\n";
      i = j;
    }
    top += h + kPageGap;
  }
  out += "</svg>\n";
  return out;
}

}  // namespace bravello::pictures
