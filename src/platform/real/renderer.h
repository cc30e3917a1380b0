// Draws page 0 on a terminal: only the cells that changed since the last frame, with the
// fewest cursor moves and colour changes, runs of blanks erased rather than written, the
// glyphs of code page 437 as UTF-8, inside synchronized-output brackets where the terminal
// has them. A terminal of 80x24 shows rows 1-24 while row 25 shows nothing; a smaller one, or
// row 25 in use there, gets the request to enlarge the window instead.
#pragma once

#include <string>

#include "platform/display.h"
#include "platform/real/colour.h"

namespace bravello {

struct TerminalSize {
  int rows = kRows;
  int cols = kCols;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

class Renderer {
 public:
  explicit Renderer(ColourMode mode) : mode_(mode) {}

  void SetSynchronized(bool on) { sync_ = on; }
  // Whether runs of blanks may be erased (ECH, EL): the terminal must erase in the current
  // background colour, as nearly every terminal does.
  void SetEraseRuns(bool on) { erase_ = on; }
  // Another colour mode draws the next frame whole; false when the mode stays.
  bool SetMode(ColourMode mode);
  // The next colour change names every colour (after bytes that may have changed them).
  void ForgetColours() { attrKnown_ = false; }
  // A new size draws the next frame whole (or the request to enlarge a small terminal).
  void SetSize(TerminalSize size);
  // Forgets what the terminal shows: the next frame is drawn whole.
  void Invalidate();

  // Appends the bytes that make the terminal show the page and the cursor.
  void Render(const TextPage& page, const CursorState& cursor, std::string& out);
  // Appends the bytes that hand the terminal back: default colours, the cursor shown, and
  // with `below` the cursor on a fresh line under the screen.
  void Leave(bool below, std::string& out);

  // The request to enlarge the window is what the terminal shows.
  [[nodiscard]] bool ShowsRequest() const { return requestShown_; }
  [[nodiscard]] ColourMode Mode() const { return mode_; }

 private:
  struct Attr {
    std::uint8_t fg = 7, bg = 0;
    bool blink = false;
    friend bool operator==(const Attr&, const Attr&) = default;
  };

  [[nodiscard]] bool Fits(const TextPage& page, const CursorState& cursor) const;
  void RenderRequest(std::string& out);
  void RenderRow(const TextPage& page, int row, bool whole, const CursorState& cursor,
                 std::string& out);
  // The cells from `col` on that one erase can draw, 0 when an erase costs more than writing.
  int ErasableRun(const TextPage& page, int row, int col, int end, bool last,
                  const CursorState& cursor) const;
  void Erase(const TextPage& page, int row, int col, int count, std::string& out);
  void EraseOutside(std::string& out);
  void MoveTo(int row, int col, std::string& out);
  void SetAttr(Attr a, std::string& out);
  void PutCell(const Cell& cell, bool exact, std::string& out);
  void ShowCursor(bool visible, std::string& out);

  ColourMode mode_;
  bool sync_ = false;
  bool erase_ = true;
  TerminalSize size_;
  TextPage shown_;  // what the terminal shows, when valid_ (fg kUnknownFg where not known)
  bool valid_ = false;
  bool requestShown_ = false;
  int row_ = 0, col_ = 0;  // the terminal's cursor; 0 = unknown; col 81 = past the last column
  int cursorShown_ = -1;   // -1 unknown, else 0 or 1
  Attr attr_;
  bool attrKnown_ = false;
};

}  // namespace bravello
