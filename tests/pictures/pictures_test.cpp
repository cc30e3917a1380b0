#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "cell_glyphs.h"
#include "printout_svg.h"
#include "scenes.h"
#include "screen_svg.h"

namespace bravello::pictures {
namespace {

using Pixels = std::set<std::pair<int, int>>;  // (x, y)

Pixels PixelsOf(const std::vector<CellRect>& rects) {
  Pixels out;
  for (const CellRect& r : rects) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      for (int y = r.y; y < r.y + r.h; ++y) out.insert({x, y});
    }
  }
  return out;
}

// Where the lines of an arm of the kind (0 none, 1 single, 2 double) meet the cell's edge.
std::set<int> EdgeLines(int kind, int mid) {
  if (kind == 0) return {};
  if (kind == 1) return {mid};
  return {mid - 1, mid + 1};
}

// Every line-drawing character meets each edge of its cell exactly where its arm on that side
// runs, so that neighbouring characters join whatever their kinds.
TEST(CellGlyphsTest, EveryLineCharacterMeetsTheEdgesWhereItsArmsRun) {
  struct Arms {
    std::uint8_t code;
    int up, down, left, right;
  };
  const Arms table[] = {
      {179, 1, 1, 0, 0}, {180, 1, 1, 1, 0}, {181, 1, 1, 2, 0}, {182, 2, 2, 1, 0}, {183, 0, 2, 1, 0},
      {184, 0, 1, 2, 0}, {185, 2, 2, 2, 0}, {186, 2, 2, 0, 0}, {187, 0, 2, 2, 0}, {188, 2, 0, 2, 0},
      {189, 2, 0, 1, 0}, {190, 1, 0, 2, 0}, {191, 0, 1, 1, 0}, {192, 1, 0, 0, 1}, {193, 1, 0, 1, 1},
      {194, 0, 1, 1, 1}, {195, 1, 1, 0, 1}, {196, 0, 0, 1, 1}, {197, 1, 1, 1, 1}, {198, 1, 1, 0, 2},
      {199, 2, 2, 0, 1}, {200, 2, 0, 0, 2}, {201, 0, 2, 0, 2}, {202, 2, 0, 2, 2}, {203, 0, 2, 2, 2},
      {204, 2, 2, 0, 2}, {205, 0, 0, 2, 2}, {206, 2, 2, 2, 2}, {207, 1, 0, 2, 2}, {208, 2, 0, 1, 1},
      {209, 0, 1, 2, 2}, {210, 0, 2, 1, 1}, {211, 2, 0, 0, 1}, {212, 1, 0, 0, 2}, {213, 0, 1, 0, 2},
      {214, 0, 2, 0, 1}, {215, 2, 2, 1, 1}, {216, 1, 1, 2, 2}, {217, 1, 0, 1, 0}, {218, 0, 1, 0, 1},
  };
  for (const Arms& a : table) {
    std::optional<std::vector<CellRect>> shape = ShapeOf(a.code);
    ASSERT_TRUE(shape.has_value()) << int{a.code};
    const Pixels p = PixelsOf(*shape);
    std::set<int> top, bottom, left, right;
    for (auto [x, y] : p) {
      if (y == 0) top.insert(x);
      if (y == kCellHeight - 1) bottom.insert(x);
      if (x == 0) left.insert(y);
      if (x == kCellWidth - 1) right.insert(y);
    }
    EXPECT_EQ(top, EdgeLines(a.up, 4)) << int{a.code};
    EXPECT_EQ(bottom, EdgeLines(a.down, 4)) << int{a.code};
    EXPECT_EQ(left, EdgeLines(a.left, 8)) << int{a.code};
    EXPECT_EQ(right, EdgeLines(a.right, 8)) << int{a.code};
  }
}

TEST(CellGlyphsTest, CornersAndTeesJoinWithoutStubs) {
  // A double corner nests: the outer line turns at (3, 7), the inner at (5, 9), nothing between.
  const Pixels corner = PixelsOf(*ShapeOf(201));  // top left
  EXPECT_TRUE(corner.count({3, 7}) && corner.count({5, 9}));
  EXPECT_FALSE(corner.count({4, 8}) || corner.count({3, 6}) || corner.count({2, 7}) ||
               corner.count({4, 9}));
  // A tee of a single line on a double one stops at the near line and does not cross it.
  const Pixels tee = PixelsOf(*ShapeOf(182));  // double vertical, single line to the left
  EXPECT_TRUE(tee.count({3, 8}));
  EXPECT_FALSE(tee.count({4, 8}));
  // A single line meeting a double corner reaches the far line, so that both are joined.
  const Pixels mixed = PixelsOf(*ShapeOf(213));  // single down, double right
  EXPECT_TRUE(mixed.count({4, 7}) && mixed.count({4, 9}));
  EXPECT_FALSE(mixed.count({4, 6}));
  // Blocks: the upper half block is the top 8 rows.
  EXPECT_EQ(PixelsOf(*ShapeOf(223)).size(), static_cast<std::size_t>(kCellWidth * kCellHeight / 2));
  EXPECT_FALSE(ShapeOf('A').has_value());
  EXPECT_FALSE(ShapeOf(178).has_value());
  EXPECT_DOUBLE_EQ(*ShadeOf(177), 0.5);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ScreenSvgTest, ColoursGlyphsAndEscapes) {
  TextPage page;
  for (int col = 1; col <= kCols; ++col) page.At(25, col).bg = 1;  // one run of blue
  page.At(1, 1) = Cell{'A', 14, 1, false};
  page.At(1, 2) = Cell{'<', 14, 1, false};
  page.At(1, 3) = Cell{'&', 14, 1, false};
  page.At(2, 1) = Cell{3, 12, 0, true};  // a blinking heart
  page.At(3, 1) = Cell{205, 15, 0, false};
  const std::string svg = ScreenSvg(page, CursorState{5, 5, false}, 1.0);
  EXPECT_NE(svg.find("width=\"720\" height=\"400\""), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"384\" width=\"720\" height=\"16\" fill=\"#0000aa\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("fill=\"#ffff55\">A&lt;&amp;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("fill=\"#ff5555\" class=\"b\">\u2665</text>"), std::string::npos) << svg;
  // The frame character is a shape, never text.
  EXPECT_EQ(svg.find("\u2550"), std::string::npos);
  EXPECT_EQ(Count(svg, "<path "), 1U);
  EXPECT_EQ(Count(svg, "class=\"c\""), 0U);  // the cursor is hidden
  EXPECT_EQ(Count(ScreenSvg(page, CursorState{5, 5, true}), "class=\"c\""), 1U);
  EXPECT_EQ(ColourHex(6), "#aa5500");
}

TEST(PrintoutSvgTest, PitchLinesPagesAndControls) {
  const std::string bytes = std::string("\x1b@\x1bM") + "AB\r\n" + "\x1b\x0f" +
                            "C\x1b-1D\x1b-0\r\n\f" + "\x1b@\x1b\x0f" + "E";
  std::vector<PrintedPage> pages = PrintedPages(bytes);
  ASSERT_EQ(pages.size(), 2U);
  const std::vector<PrintedChar>& first = pages[0].chars;
  ASSERT_EQ(first.size(), 4U);  // the underline's parameter is not printed
  EXPECT_EQ(first[0].ch, 'A');
  EXPECT_DOUBLE_EQ(first[0].width, 8.0);  // elite: 12 to the inch
  EXPECT_DOUBLE_EQ(first[1].x, 8.0);
  EXPECT_EQ(first[2].line, 1);
  EXPECT_DOUBLE_EQ(first[2].width, 96 / 20.0);  // elite condensed: 20 to the inch
  EXPECT_FALSE(first[2].underline);
  EXPECT_TRUE(first[3].underline);
  EXPECT_EQ(pages[0].lines, 2);
  ASSERT_EQ(pages[1].chars.size(), 1U);
  EXPECT_EQ(pages[1].chars[0].line, 0);
  EXPECT_NEAR(pages[1].chars[0].width, 96 / 17.14, 1e-9);  // reset, then condensed pica
  const std::string svg = PrintoutSvg(bytes);
  EXPECT_EQ(Count(svg, "fill=\"#fdfdf8\""), 2U);  // two sheets
}

// The scripts still reach the screens the README shows.
TEST(PicturesTest, EveryScriptReachesItsScreens) {
  Pictures p = TakePictures();
  for (const std::string& fault : p.faults) ADD_FAILURE() << fault;
  std::set<std::string> names;
  for (const Shot& s : p.shots) names.insert(s.name);
  for (const char* name :
       {"manager-main-menu", "managers-menu", "browse", "player-main-menu", "players-menu",
        "golfer-record", "print-choice", "score-entry", "course-picker"}) {
    EXPECT_TRUE(names.count(name)) << name;
  }
  EXPECT_NE(p.printout.find("Whitfield"), std::string::npos);
}

}  // namespace
}  // namespace bravello::pictures
