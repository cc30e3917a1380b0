/*
 * Holds the text screen as pages of cells with one cursor and one current colour, and builds
 * boxes, centred lines, menu bars and the page header on top. Text passes through Put into page 0;
 * the other pages change through CopyPage or direct access. The drawing helpers set the shared
 * colour and cursor and do not put them back, so a caller that needs the old ones must save them.
 * Later writes cover earlier ones, which makes the drawing order matter.
 */
#include "kit/screen.h"

#include <algorithm>
#include <string>

#include "kit/kit.h"
#include "platform/errors.h"

namespace bravello {

namespace {

[[noreturn]] void IllegalCall(const char* what) {
  throw RunTimeError{err::kIllegalFunctionCall, what};
}

}  // namespace

Screen::Screen() {
  for (TextPage& p : pages_) p.cells.fill(Cell{});
}

void Screen::SetColour(int fg, int bg) {
  // Checked before either field is set, so a bad call leaves the colour unchanged. A foreground
  // above 15 means blinking: Put stores 28 as colour 12 with blink on. It keeps three bits of the
  // background, so 9 is stored as 1.
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) IllegalCall("colour");
  fg_ = fg;
  bg_ = bg;
}

void Screen::MoveCursor(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) IllegalCall("cursor position");
  cursor_.row = row;
  cursor_.col = col;
  // An explicit move cancels a waiting wrap; otherwise the next character would start a new row
  // instead of landing here.
  pendingWrap_ = false;
}

void Screen::NewLine() {
  cursor_.col = 1;
  if (cursor_.row < kRows) {
    ++cursor_.row;
    return;
  }
  // Past the last row the visible page scrolls up by one row.
  TextPage& p = pages_[0];
  // The ranges overlap, but a forward copy is right because the destination begins before the
  // source. The freed last row takes the current colour.
  std::copy(p.cells.begin() + kCols, p.cells.end(), p.cells.begin());
  Cell blank{' ', static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 7),
             fg_ > 15};
  std::fill(p.cells.end() - kCols, p.cells.end(), blank);
}

void Screen::Put(unsigned char ch) {
  if (pendingWrap_) {
    NewLine();
    pendingWrap_ = false;
  }
  Cell& c = pages_[0].At(cursor_.row, cursor_.col);
  c.ch = ch;
  c.fg = static_cast<std::uint8_t>(fg_ & 15);
  c.bg = static_cast<std::uint8_t>(bg_ & 7);
  c.blink = fg_ > 15;
  if (cursor_.col == kCols) {
    pendingWrap_ = true;  // the next character (or the line end) goes to the next row
  } else {
    ++cursor_.col;
  }
}

void Screen::WriteText(std::string_view text) {
  for (char ch : text) Put(static_cast<unsigned char>(ch));
  // A text that ends in column 80 moves on at once, so on the last row it scrolls the page.
  if (pendingWrap_) {
    NewLine();
    pendingWrap_ = false;
  }
}

void Screen::WriteLine(std::string_view text) {
  for (char ch : text) Put(static_cast<unsigned char>(ch));
  if (pendingWrap_) {
    // A text that filled column 80 has already moved on.
    NewLine();
    pendingWrap_ = false;
    return;
  }
  NewLine();
}

// Blanks page 0 in the current colour, so set that first; the other pages and the cursor's
// visibility stay as they are.
void Screen::ClearScreen() {
  Cell blank{' ', static_cast<std::uint8_t>(fg_ & 15), static_cast<std::uint8_t>(bg_ & 7),
             fg_ > 15};
  pages_[0].cells.fill(blank);
  cursor_.row = 1;
  cursor_.col = 1;
  pendingWrap_ = false;
}

void Screen::SetCursorVisible(bool visible) { cursor_.visible = visible; }

void Screen::CopyPage(int source, int destination) {
  if (source < 0 || source >= kPages || destination < 0 || destination >= kPages) {
    IllegalCall("page");
  }
  pages_[static_cast<std::size_t>(destination)] = pages_[static_cast<std::size_t>(source)];
}

void WriteAt(Kit& kit, int row, int col, int fg, int bg, std::string_view text) {
  kit.screen.SetColour(fg, bg);
  kit.screen.MoveCursor(row, col);
  kit.screen.WriteText(text);
}

void DrawBox(Kit& kit, int top, int left, int bottom, int right, int fg, int bg, int shadow,
             std::string_view title) {
  Screen& s = kit.screen;
  top = std::clamp(top, 1, 22);
  bottom = std::clamp(bottom, 3, 23);
  right = std::clamp(right, 3, 80);
  left = std::clamp(left, 1, 80);
  if (fg < 0 || fg > 31) fg = kWhite;
  if (bg < 0 || bg > 7) bg = kBlack;
  // A negative shadow passes through unchanged and means that none is drawn.
  if (shadow > 15) shadow = 0;
  // The title and its two end pieces start at left + 2 and must stop before the right corner.
  // Between columns 10 and 65 that allows 51 characters; a longer title is left out, not cut.
  bool hasTitle = !title.empty() && static_cast<int>(title.size()) <= right - left - 4;

  int w = right - left - 1;
  std::string edge(static_cast<std::size_t>(std::max(w, 0)), static_cast<char>(205));
  std::string blanks(static_cast<std::size_t>(std::max(w, 0)), ' ');
  std::string first = static_cast<char>(201) + edge + static_cast<char>(187);
  std::string middle = static_cast<char>(186) + blanks + static_cast<char>(186);
  std::string last = static_cast<char>(200) + edge + static_cast<char>(188);

  s.SetColour(fg, bg);
  for (int row = top; row <= bottom; ++row) {
    s.MoveCursor(row, left);
    s.WriteLine(row == top ? first : row == bottom ? last : middle);
  }
  if (shadow >= 0) {
    s.SetColour(shadow, kBlack);
    std::string two(2, static_cast<char>(219));
    // The shadow sits one row down and fills the two columns right of the box, so it needs right
    // to be 78 or less. As bottom is at most 23, it ends by row 24 and the line end does not
    // scroll the page.
    for (int row = top + 1; row <= bottom + 1; ++row) {
      s.MoveCursor(row, right + 1);
      s.WriteLine(two);
    }
    s.MoveCursor(bottom + 1, left + 2);
    s.WriteLine(
        std::string(static_cast<std::size_t>(std::max(right - left, 0)), static_cast<char>(219)));
  }
  s.SetColour(fg, bg);
  if (hasTitle) {
    // The title goes over the finished top edge; drawn earlier, it would be wiped out by the edge.
    s.MoveCursor(top, left + 2);
    s.WriteLine(static_cast<char>(221) + std::string(title) + static_cast<char>(222));
  }
}

void DrawBox(Kit& kit, const BoxPlace& box, int fg, int bg, int shadow, std::string_view title) {
  DrawBox(kit, box.top, box.left, box.bottom, box.right, fg, bg, shadow, title);
}

void PutCentred(Kit& kit, const CentredText& text, int fg, int bg) {
  PutCentred(kit, text.row, text.left, text.right, fg, bg, text.text);
}

void PutCentred(Kit& kit, int row, int left, int right, int fg, int bg, std::string_view text) {
  Screen& s = kit.screen;
  s.SetColour(fg, bg);
  int w = right - left;
  int n = static_cast<int>(text.size());
  // A text that is too wide is not drawn at all. Otherwise the odd blank falls on the right: 41
  // characters between 11 and 65 start at 11 + (54 - 41) / 2 = 17.
  if (n > w) return;
  s.MoveCursor(row, left + (w - n) / 2);
  s.WriteLine(text);
}

void DrawFrame(Kit& kit) {
  Screen& s = kit.screen;
  std::string rule(76, static_cast<char>(205));
  s.SetColour(kBrightWhite, kBlue);
  s.MoveCursor(4, 1);
  s.WriteLine(static_cast<char>(201) + rule + static_cast<char>(187));
  std::string blanks(78, ' ');
  std::string bar(1, static_cast<char>(186));
  for (int row = 5; row <= 22; ++row) {
    // The row is blanked across all 78 columns first and the side bars go on top; the other order
    // would erase them.
    s.SetColour(kBlack, kBlue);
    s.MoveCursor(row, 1);
    s.WriteLine(blanks);
    s.SetColour(kBrightWhite, kBlue);
    s.MoveCursor(row, 1);
    s.WriteLine(bar);
    s.MoveCursor(row, 78);
    s.WriteLine(bar);
  }
  s.SetColour(kBrightWhite, kBlue);
  s.MoveCursor(23, 1);
  s.WriteLine(static_cast<char>(200) + rule + static_cast<char>(188));
  s.SetCursorVisible(false);
}

void WriteMenuBar(Kit& kit, const MenuBar& bar, int labelColour) {
  Screen& s = kit.screen;
  const MenuBarText text = LayOutMenuBar(bar.words);
  s.SetColour(labelColour, kCyan);
  // This column must match kFirstColumn in LayOutMenuBar, from which the hot letters' columns are
  // counted.
  s.MoveCursor(3, 3);
  s.WriteText(text.label);
  s.SetColour(kBrightWhite, kCyan);
  for (const HotLetter& h : text.letters) {
    s.MoveCursor(3, h.col);
    s.WriteText(h.text);
  }
}

const MenuBar& FindMenuBar(const Kit& kit, int menuBarCode) {
  // The first bar with the code wins if two share it.
  for (const MenuBar& bar : kit.profile.menuBars) {
    if (bar.code == menuBarCode) return bar;
  }
  // Static because a reference to it is returned and must stay valid after the call.
  static constexpr MenuBar kBlank{bar::kNone, " "};
  return kBlank;
}

void DrawHeader(Kit& kit, int menuBarCode, std::string_view title) {
  DrawHeader(kit, FindMenuBar(kit, menuBarCode), title);
}

void DrawHeader(Kit& kit, const MenuBar& bar, std::string_view title) {
  Screen& s = kit.screen;
  std::string blanks(78, ' ');
  s.SetColour(kBlack, kBrown);
  s.MoveCursor(1, 1);
  s.WriteLine(blanks);
  PutCentred(kit, 1, 14, 66, kBrightWhite, kBrown, "T h e   B R A V E L L O");
  s.SetColour(kBlack, kBlue);
  s.MoveCursor(2, 1);
  s.WriteLine(blanks);
  PutCentred(kit, 2, 14, 66, kYellow, kBlue, title);
  s.SetColour(kBlack, kCyan);
  s.MoveCursor(3, 1);
  s.WriteLine(blanks);
  WriteMenuBar(kit, bar, kBlue);
  // Written after the menu bar, so it covers a label that runs past column 68. "F10=" takes
  // columns 69 to 72 and the blank falls in 73, where the Q then goes in another colour.
  s.SetColour(kBlue, kCyan);
  s.MoveCursor(3, 69);
  s.WriteLine("F10= uit");
  s.SetColour(kBrightWhite, kCyan);
  s.MoveCursor(3, 73);
  s.WriteLine("Q");
  // The frame blanks rows 5 to 22 and hides the cursor, so a screen's own content has to be drawn
  // after the header.
  DrawFrame(kit);
}

}  // namespace bravello
