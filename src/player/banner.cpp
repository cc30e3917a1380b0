#include "player/banner.h"

#include "kit/kit.h"
#include "kit/screen.h"

namespace bravello {

namespace {

constexpr char kFull = '\xDB';   // 219
constexpr char kUpper = '\xDF';  // 223

// Each letter is 3 columns by 3 rows; a row of cells holds two rows of dots, so a cell is a
// full block (both lit), an upper half block (the upper one) or a blank. Written here with
// '#' for 219 and '^' for 223.
struct Shape {
  char letter;
  const char* rows[3];
};

constexpr Shape kShapes[] = {
    {'T', {"^#^", " # ", " ^ "}}, {'H', {"# #", "#^#", "^ ^"}}, {'E', {"#^^", "#^ ", "^^^"}},
    {'B', {"#^#", "#^#", "^^ "}}, {'R', {"#^#", "##^", "^ ^"}}, {'A', {"#^#", "#^#", "^ ^"}},
    {'V', {"# #", "# #", " ^ "}}, {'L', {"#  ", "#  ", "^^^"}}, {'O', {"#^#", "# #", "^^^"}},
};

char Glyph(char c) {
  if (c == '#') return kFull;
  if (c == '^') return kUpper;
  return ' ';
}

const Shape* ShapeOf(char letter) {
  for (const Shape& s : kShapes) {
    if (s.letter == letter) return &s;
  }
  return nullptr;
}

struct BannerBox {
  BoxPlace box;
  int textLeft, textRight;  // the span its lines are centred in
  std::string_view word;
};

constexpr BannerBox kBoxes[] = {
    {.box = {6, 31, 10, 49}, .textLeft = 33, .textRight = 49, .word = "THE"},
    {.box = {12, 14, 16, 37}, .textLeft = 15, .textRight = 37, .word = "BRAV"},
    {.box = {12, 42, 16, 65}, .textLeft = 44, .textRight = 65, .word = "ELLO"},
};

}  // namespace

std::array<std::string, 3> BlockLetters(std::string_view word) {
  std::array<std::string, 3> rows;
  for (int r = 0; r < 3; ++r) {
    std::string& row = rows[static_cast<std::size_t>(r)];
    row = " ";
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (i > 0) row += "  ";
      const Shape* shape = ShapeOf(word[i]);
      for (int c = 0; c < 3; ++c) row += shape ? Glyph(shape->rows[r][c]) : ' ';
    }
    row += " ";
  }
  return rows;
}

void DrawBanner(Kit& kit) {
  for (const BannerBox& b : kBoxes) {
    DrawBox(kit, b.box, kBlack, kWhite, kBlack, "");
    std::array<std::string, 3> rows = BlockLetters(b.word);
    PutCentred(kit, b.box.top, b.textLeft, b.textRight, kWhite, kBrown,
               std::string(rows[0].size(), kUpper));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      PutCentred(kit, b.box.top + 1 + static_cast<int>(r), b.textLeft, b.textRight, kLightBlue,
                 kBrown, rows[r]);
    }
  }
}

}  // namespace bravello
