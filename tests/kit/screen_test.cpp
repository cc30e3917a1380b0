/*
 * Checks the screen's text output, its pages and the drawing helpers built on it: boxes, centred
 * lines and the header. Rows and columns count from 1, on a page of 25 rows by 80 columns. The
 * tests draw and then read single cells or stretches of a row, often one cell either side of an
 * edge, so that an offset wrong by one shows. Several also check the cursor or colour left behind,
 * since later output continues from there.
 */
#include "kit/screen.h"

#include <gtest/gtest.h>

#include "harness/kit_fixture.h"
#include "platform/errors.h"

namespace bravello::test {
namespace {

// These are the double-line box characters of code page 437. Where char is signed, 201 is stored
// as -55, so a comparison with a cell's unsigned code needs a cast back to std::uint8_t, as in
// TwoRowBoxHasNoMiddleLine.
constexpr char kTopLeft = static_cast<char>(201);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kVertical = static_cast<char>(186);
constexpr std::uint8_t kBlock = 219;

TEST(ScreenTest, WriteLineWrapsAtColumn80AndMovesToNextRow) {
  KitBench b;
  Screen& s = b.kit.screen;
  s.MoveCursor(5, 78);
  // Columns 78 to 80 take "abc", "de" wraps to row 6, and the line end then moves the cursor to
  // row 7.
  s.WriteLine("abcde");
  EXPECT_EQ(b.Text(5, 78, 3), "abc");
  EXPECT_EQ(b.Text(6, 1, 2), "de");
  EXPECT_EQ(s.Cursor().row, 7);
  EXPECT_EQ(s.Cursor().col, 1);
  // A text that ends exactly in column 80 moves to the next row once, not twice.
  s.MoveCursor(8, 79);
  s.WriteLine("xy");
  EXPECT_EQ(s.Cursor().row, 9);
  EXPECT_EQ(s.Cursor().col, 1);
}

TEST(ScreenTest, WriteTextLeavesCursorBehindTextAndColoursCells) {
  KitBench b;
  Screen& s = b.kit.screen;
  // Foreground 30 is 14 + 16: the cell stores colour 14, and the 16 becomes the flag that is true
  // below. 31 is the highest value, so 32 throws.
  s.SetColour(30, 5);
  s.MoveCursor(3, 10);
  s.WriteText("hi");
  EXPECT_EQ(s.Cursor().col, 12);
  EXPECT_EQ(b.At(3, 10), (Cell{'h', 14, 5, true}));
  EXPECT_THROW(s.SetColour(32, 0), RunTimeError);
  EXPECT_THROW(s.MoveCursor(26, 1), RunTimeError);
}

TEST(ScreenTest, CopyPageSavesAndRestoresWithoutTouchingCursorOrColour) {
  KitBench b;
  Screen& s = b.kit.screen;
  s.MoveCursor(1, 1);
  s.WriteText("saved");
  s.CopyPage(0, 3);
  s.SetColour(2, 1);
  // Clears the visible page 0 only; the copy in page 3 has to survive for the second CopyPage.
  s.ClearScreen();
  EXPECT_EQ(b.Text(1, 1, 5), "     ");
  // The cursor and colour are changed after the save, so a copy that brought back the old ones
  // would be noticed.
  s.MoveCursor(10, 10);
  s.CopyPage(3, 0);
  EXPECT_EQ(b.Text(1, 1, 5), "saved");
  EXPECT_EQ(s.Cursor().row, 10);
  EXPECT_EQ(s.Foreground(), 2);
}

TEST(DrawBoxTest, ClampsRowsAndFallsBackOnBadColours) {
  KitBench b;
  DrawBox(b.kit, 0, 10, 24, 20, 40, 9, 20, "");
  // Top 0 draws from row 1; bottom 24 ends at row 23.
  EXPECT_EQ(b.At(1, 10).ch, 201);
  EXPECT_EQ(b.At(23, 10).ch, 200);
  // Foreground 40 and background 9 are out of range and give way to 7 on 0.
  EXPECT_EQ(b.At(1, 10).fg, 7);
  EXPECT_EQ(b.At(1, 10).bg, 0);
  // Shadow 20 becomes black: at column right+1 from row top+1 and along row bottom+1.
  EXPECT_EQ(b.At(2, 21), (Cell{kBlock, 0, 0, false}));
  EXPECT_EQ(b.At(24, 12), (Cell{kBlock, 0, 0, false}));
  EXPECT_EQ(b.kit.screen.Foreground(), 7);
}

TEST(DrawBoxTest, ShadowLiesOneRowBelowAndTwoColumnsRight) {
  KitBench b;
  DrawBox(b.kit, 5, 10, 8, 30, 14, 2, 6, "");
  // The box covers rows 5 to 8 and columns 10 to 30. Its shadow therefore takes columns 31 and 32
  // in rows 6 to 9, and in row 9 it starts at column 12.
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(b.At(row, 31).ch, kBlock) << row;
    EXPECT_EQ(b.At(row, 32).ch, kBlock) << row;
    EXPECT_EQ(b.At(row, 33).ch, ' ') << row;
  }
  EXPECT_EQ(b.At(5, 31).ch, ' ');
  EXPECT_EQ(b.At(9, 11).ch, ' ');
  EXPECT_EQ(b.At(9, 12).ch, kBlock);  // left + 2
  EXPECT_EQ(b.At(9, 32).ch, kBlock);  // right + 2
  EXPECT_EQ(b.At(9, 12).fg, 6);
  // The interior stays blank in the background colour.
  EXPECT_EQ(b.At(6, 11), (Cell{' ', 14, 2, false}));
}

TEST(DrawBoxTest, TitleFitsUpToRightMinusLeftMinusFour) {
  KitBench b;
  // right - left - 4 = 6.
  DrawBox(b.kit, 2, 10, 5, 20, 15, 1, -1, "ABCDEF");
  // The literal is split because a hex escape takes every hex digit that follows: in "\xddABCDEF"
  // the title's letters would become part of the number.
  EXPECT_EQ(b.Text(2, 12, 8),
            "\xdd"
            "ABCDEF"
            "\xde");
  DrawBox(b.kit, 10, 10, 13, 20, 15, 1, -1, "ABCDEFG");
  // Seven characters are one too many. The title is left out whole rather than cut, and the top
  // edge runs unbroken.
  EXPECT_EQ(b.Text(10, 10, 11), std::string(1, kTopLeft) + std::string(9, kHorizontal) + kTopRight);
  // No shadow with a negative shadow colour.
  EXPECT_EQ(b.At(11, 21).ch, ' ');
}

TEST(DrawBoxTest, TwoRowBoxHasNoMiddleLine) {
  KitBench b;
  DrawBox(b.kit, 7, 5, 8, 9, 15, 1, -1, "");
  EXPECT_EQ(b.Text(7, 5, 5), std::string(1, kTopLeft) + std::string(3, kHorizontal) + kTopRight);
  EXPECT_EQ(b.At(8, 5).ch, static_cast<std::uint8_t>(kBottomLeft));
  EXPECT_NE(b.At(8, 5).ch, static_cast<std::uint8_t>(kVertical));
}

TEST(PutCentredTest, CentresByFloorAndRefusesTooLongText) {
  KitBench b;
  std::string text41(41, 'x');
  // The width counts as 66 - 14 = 52. With 41 characters 11 columns are left over, half of that
  // rounds down to 5, and the text starts in column 14 + 5 = 19.
  PutCentred(b.kit, 10, 14, 66, 10, 2, text41);
  EXPECT_EQ(b.At(10, 18).ch, ' ');
  EXPECT_EQ(b.At(10, 19).ch, 'x');
  // Exactly right - left characters start at left.
  PutCentred(b.kit, 11, 14, 66, 10, 2, std::string(52, 'y'));
  EXPECT_EQ(b.At(11, 14).ch, 'y');
  // One more writes nothing but still sets the colour.
  PutCentred(b.kit, 12, 14, 66, 3, 4, std::string(53, 'z'));
  EXPECT_EQ(b.Row(12), std::string(80, ' '));
  EXPECT_EQ(b.kit.screen.Foreground(), 3);
  EXPECT_EQ(b.kit.screen.Background(), 4);
}

TEST(DrawHeaderTest, TitleMenuBarAndFrame) {
  KitBench b;
  DrawHeader(b.kit, bar::kManagersMenu, "M A N A G E R ' S    M E N U");
  EXPECT_EQ(b.Text(1, 28, 23), "T h e   B R A V E L L O");
  EXPECT_EQ(b.At(1, 28).fg, 15);
  EXPECT_EQ(b.At(1, 28).bg, 6);
  EXPECT_EQ(b.Text(3, 3, 59), "Add  Browse  Change  Correct  View  Delete  Print  Settings");
  EXPECT_EQ(b.At(3, 3).fg, 15);  // hot letter
  EXPECT_EQ(b.At(3, 4).fg, 1);   // label
  EXPECT_EQ(b.Text(3, 69, 8), "F10=Quit");
  EXPECT_EQ(b.At(3, 73).fg, 15);
  EXPECT_EQ(b.At(4, 1).ch, 201);
  EXPECT_EQ(b.At(4, 78).ch, 187);
  EXPECT_EQ(b.At(12, 78).ch, 186);
  EXPECT_EQ(b.At(23, 78).ch, 188);
  // Columns 79-80 and rows 24-25 are not written.
  EXPECT_EQ(b.At(1, 79), Cell{});
  EXPECT_EQ(b.At(24, 1), Cell{});
  EXPECT_FALSE(b.kit.screen.Cursor().visible);
  EXPECT_EQ(b.kit.screen.Foreground(), 15);
  EXPECT_EQ(b.kit.screen.Background(), 1);
}

TEST(DrawHeaderTest, EachModuleHasItsOwnHotLetters) {
  struct Case {
    const KitProfile& kit;
    int code;
    const char* label;
    const char* reads;
  };
  // Each label has blanks where the hot letters go, and "reads" is the finished text: " iew" with
  // V written over the blank reads "View".
  const Case cases[] = {
      {kManagersKit, 0, " ontinue   layer Module  Cou se Module",
       "Continue  Player Module  Course Module"},
      {kManagersKit, 4, "    =Prev      =Next   ark   nmark", "PgUp=Prev  PgDn=Next  Mark  Unmark"},
      {kManagersKit, 6, "Change  core  Change  ating   hange Score/Course Rating",
       "Change Score  Change Rating  Change Score/Course Rating"},
      {kPlayersKit, 9, "  ite mode   o densed mode", "ELite mode  CoNdensed mode"},
      {kPlayersKit, 2, " iew   hange   rowse", "View  Change  Browse"},
      // Codes that a module does not have highlight nothing.
      {kPlayersKit, 12, " ", " "},
  };
  for (const Case& c : cases) {
    KitBench b(c.kit);
    DrawHeader(b.kit, c.code, "T");
    const std::string label = c.label;
    const std::string reads = c.reads;
    EXPECT_EQ(b.Text(3, 3, static_cast<int>(reads.size())), reads) << c.code;
    // The label in blue; the hot letters over its blanks in bright white, and nothing else.
    for (int col = 3; col < 69; ++col) {
      const auto i = static_cast<std::size_t>(col - 3);
      // A letter is hot where the finished text has a character but the label has a blank. Blanks
      // in both are gaps between words.
      const bool hot = i < reads.size() && reads[i] != ' ' && label[i] == ' ';
      EXPECT_EQ(b.At(3, col).fg == 15, hot) << c.code << ", column " << col;
      if (i < label.size() && label[i] != ' ') {
        EXPECT_EQ(b.At(3, col).fg, 1) << c.code;
      }
    }
  }
}

}  // namespace
}  // namespace bravello::test
