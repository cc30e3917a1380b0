// The text screen: six 80x25 pages, a current colour and a cursor, and the drawing routines
// every screen is made of (boxes, centred texts, the header and the frame).
#pragma once

#include <array>
#include <string_view>

#include "kit/colour.h"
#include "kit/menu_bar.h"
#include "platform/display.h"

namespace bravello {

struct Kit;

class Screen {
 public:
  Screen();

  // fg 0-31 (16-31 blink), bg 0-15; anything else is error 5.
  void SetColour(int fg, int bg);
  // Row 1-25, column 1-80; anything else is error 5.
  void MoveCursor(int row, int col);
  // Writes at the cursor and moves to column 1 of the next row; wraps after column 80.
  void WriteLine(std::string_view text);
  // Writes at the cursor; the cursor stays behind the last character written.
  void WriteText(std::string_view text);
  void ClearScreen();
  void SetCursorVisible(bool visible);
  // Copies every cell of one page over another; pages 0-5, else error 5.
  void CopyPage(int source, int destination);

  [[nodiscard]] const TextPage& Page(int n = 0) const {
    return pages_.at(static_cast<std::size_t>(n));
  }
  TextPage& Page(int n = 0) { return pages_.at(static_cast<std::size_t>(n)); }
  [[nodiscard]] const CursorState& Cursor() const { return cursor_; }
  [[nodiscard]] int Foreground() const { return fg_; }
  [[nodiscard]] int Background() const { return bg_; }

 private:
  void Put(unsigned char ch);
  void NewLine();

  std::array<TextPage, kPages> pages_{};
  CursorState cursor_{};
  int fg_ = kWhite;
  int bg_ = kBlack;
  bool pendingWrap_ = false;  // the last character landed in column 80
};

// Where a box, a centred text or a field stands, in the order DrawBox and PutCentred take them:
// for the layout tables of the screens.
struct BoxPlace {
  int top, left, bottom, right;
};
struct CentredText {
  int row, left, right;
  std::string_view text;
};
struct Place {
  int row, col;
};

// A framed box; coordinates and colours are brought into range as the kit's rules say.
void DrawBox(Kit& kit, int top, int left, int bottom, int right, int fg, int bg, int shadow,
             std::string_view title);
void DrawBox(Kit& kit, const BoxPlace& box, int fg, int bg, int shadow, std::string_view title);
// Writes the text centred between two columns; nothing when it is too long (the colour is set).
void PutCentred(Kit& kit, int row, int left, int right, int fg, int bg, std::string_view text);
void PutCentred(Kit& kit, const CentredText& text, int fg, int bg);
// The menu-bar codes: each names a menu bar among the program's (its kit's menuBars).
namespace bar {
constexpr int kMainMenu = 0;       // the manager's main menu (the player's highlights nothing)
constexpr int kPlayersMain = 1;    // the player's main menu
constexpr int kPlayersMenu = 2;    // the player's menu
constexpr int kAdd = 3;            // adding a golfer
constexpr int kBrowse = 4;         // browsing the records
constexpr int kChange = 5;         // changing a record
constexpr int kCorrect = 6;        // correcting scores and ratings
constexpr int kPrint = 9;          // printing a golfer's record
constexpr int kDelete = 10;        // the purge's warning
constexpr int kSave = 11;          // the save step
constexpr int kManagersMenu = 12;  // the manager's menu
constexpr int kView = 14;          // viewing a golfer's record
constexpr int kNone = 20;          // no hot letters
}  // namespace bar

// Rows 1-3 (product title, screen title, menu bar with its hot letters), then the frame: with
// the program's menu bar of the code, or with a bar of the caller's own.
void DrawHeader(Kit& kit, int menuBarCode, std::string_view title);
void DrawHeader(Kit& kit, const MenuBar& bar, std::string_view title);
// The program's menu bar of the code; one of a code the program lacks is a blank, and
// highlights nothing.
const MenuBar& FindMenuBar(const Kit& kit, int menuBarCode);
// Row 3's label from column 3 in labelColour on cyan and over it, in bright white, the bar's hot
// letters; nothing else of the row is written.
void WriteMenuBar(Kit& kit, const MenuBar& bar, int labelColour);
// The double-line frame over rows 4-23.
void DrawFrame(Kit& kit);
// Writes text at (row, col) in fg on bg; a convenience used by every screen.
void WriteAt(Kit& kit, int row, int col, int fg, int bg, std::string_view text);

}  // namespace bravello
