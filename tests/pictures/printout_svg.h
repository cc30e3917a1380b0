// What a dot-matrix printer makes of a job's bytes (text, CR LF, form feeds and the ESC/P
// controls the suite sends), as an SVG picture of the paper.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bravello::pictures {

// Paper units: 96 to the inch; a line is a sixth of an inch.
constexpr double kUnitsPerInch = 96;
constexpr double kLineHeight = kUnitsPerInch / 6;

struct PrintedChar {
  double x = 0;      // from the left margin
  int line = 0;      // 0 = the first line of the page
  double width = 0;  // of the character cell (the pitch; twice that in double width)
  std::uint8_t ch = ' ';
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct PrintedPage {
  std::vector<PrintedChar> chars;
  int lines = 0;  // lines fed, the last one counted when it holds text
};

// The pages the bytes print. ESC @ resets; ESC P, ESC M, ESC g and SI (alone or after ESC)
// choose 10, 12, 15 and 17.1 characters an inch (DC2 back to 10); ESC E/F and ESC G/H bold;
// ESC 4/5 italic; ESC - n underline; ESC W n and SO/DC4 double width; CR, LF, FF and BS move
// the head. Other ESC commands are skipped with their parameter where they have one.
std::vector<PrintedPage> PrintedPages(std::string_view bytes);

// The pages as sheets of paper, 8.5 inches wide, each as long as its lines need.
std::string PrintoutSvg(std::string_view bytes, double scale = 1.0);

}  // namespace bravello::pictures
