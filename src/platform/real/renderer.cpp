/*
 * Works out the terminal bytes that turn what is on the screen into a given page, and appends them
 * to the caller's string. Render compares the page with shown_, the cells as last drawn, and
 * RenderRow sends the differing runs as glyphs or erases. The helpers share a model of the
 * terminal's cursor position, colours and cursor visibility and leave out what is already in
 * force, so code that sends bytes must keep that model true. Invalidate drops the model, and the
 * next frame that fits is then drawn whole.
 */
#include "platform/real/renderer.h"

#include <algorithm>

#include "platform/cp437.h"

namespace bravello {

namespace {

constexpr std::string_view kSyncBegin = "\x1b[?2026h";
constexpr std::string_view kSyncEnd = "\x1b[?2026l";
// Unchanged cells up to this many are rewritten rather than jumped over.
constexpr int kBridge = 3;
// The foreground of a cell the terminal has erased, which it does not say.
constexpr std::uint8_t kUnknownFg = 0xFF;

void AppendInt(std::string& out, int v) { out += std::to_string(v); }

int Digits(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

// A cell whose foreground shows nowhere: a blank glyph.
bool Blank(const Cell& c) { return c.ch == ' ' || c.ch == 0 || c.ch == 0xFF; }
// A blank an erase draws: a space, not blinking.
bool Erasable(const Cell& c) { return (c.ch == ' ' || c.ch == 0) && !c.blink; }

// Whether the terminal shows `shown` as the page's `want`. The foreground of a blank matters
// only under a visible cursor, which some terminals draw in it.
bool LooksAlike(const Cell& want, const Cell& shown, bool underCursor) {
  const bool blank = Blank(want);
  // Space and 0 count as the same blank, but 0xFF matches only 0xFF.
  if (blank ? !Blank(shown) || (want.ch == 0xFF) != (shown.ch == 0xFF) : want.ch != shown.ch) {
    return false;
  }
  if ((want.bg & 7) != shown.bg || want.blink != shown.blink) return false;
  // Colours in shown_ are already masked. kUnknownFg equals no value from 0 to 15, so an erased
  // cell is drawn again once the visible cursor stands on it.
  return (blank && !underCursor) || (want.fg & 15) == shown.fg;
}

// A row that shows nothing: blanks only (of any colour), and not the cursor's.
bool RowEmpty(const TextPage& page, const CursorState& cursor, int row) {
  if (cursor.visible && cursor.row == row) return false;
  for (int c = 1; c <= kCols; ++c) {
    if (!Blank(page.At(row, c))) return false;
  }
  return true;
}

}  // namespace

bool Renderer::SetMode(ColourMode mode) {
  if (mode == mode_) return false;
  mode_ = mode;
  Invalidate();
  return true;
}

bool Renderer::Fits(const TextPage& page, const CursorState& cursor) const {
  if (size_.cols < kCols) return false;
  // A window one row short is accepted while the page's last row is blank and without the cursor.
  // This depends on the page, so Render asks again for each frame.
  return size_.rows >= kRows || (size_.rows == kRows - 1 && RowEmpty(page, cursor, kRows));
}

void Renderer::SetSize(TerminalSize size) {
  if (size == size_) return;
  size_ = size;
  Invalidate();
}

void Renderer::Invalidate() {
  valid_ = false;
  requestShown_ = false;
  // Row and column 0 stand for an unknown position and cursorShown_ -1 for an unknown visibility,
  // so the next move is absolute and the next ShowCursor is sent.
  row_ = col_ = 0;
  cursorShown_ = -1;
  attrKnown_ = false;
}

void Renderer::Render(const TextPage& page, const CursorState& cursor, std::string& out) {
  if (!Fits(page, cursor)) {
    if (!requestShown_) RenderRequest(out);
    return;
  }
  requestShown_ = false;
  const bool whole = !valid_;
  std::string body;
  int rowsChanged = 0;
  for (int r = 1; r <= std::min(size_.rows, kRows); ++r) {
    const std::size_t before = body.size();
    RenderRow(page, r, whole, cursor, body);
    if (body.size() != before) ++rowsChanged;
  }
  if (whole) EraseOutside(body);
  valid_ = true;

  // Hide a shown cursor while cells change, unless the frame appears at once anyway.
  const bool brackets = sync_ && (whole || rowsChanged > 1);
  // Built after the body but sent before it. That is sound because ShowCursor changes neither the
  // position nor the colours that the body's sequences were worked out from.
  std::string head;
  if (!body.empty() && !brackets && cursorShown_ != 0) ShowCursor(false, head);
  std::string tail;
  if (cursor.visible) {
    MoveTo(cursor.row, cursor.col, tail);
    ShowCursor(true, tail);
  } else {
    ShowCursor(false, tail);
  }
  if (body.empty() && head.empty() && tail.empty()) return;
  if (brackets) out += kSyncBegin;
  out += head;
  out += body;
  out += tail;
  if (brackets) out += kSyncEnd;
}

void Renderer::RenderRow(const TextPage& page, int row, bool whole, const CursorState& cursor,
                         std::string& out) {
  auto underCursor = [&](int c) { return cursor.visible && cursor.row == row && cursor.col == c; };
  auto changed = [&](int c) {
    return whole || !LooksAlike(page.At(row, c), shown_.At(row, c), underCursor(c));
  };
  // Becomes 0 when nothing on the row changed, and then no bytes are added, which is how Render
  // counts the changed rows.
  int lastChanged = kCols;
  while (lastChanged >= 1 && !changed(lastChanged)) --lastChanged;
  int col = 1;
  while (col <= lastChanged) {
    if (!changed(col)) {
      ++col;
      continue;
    }
    // A run of changed cells, taking in short stretches of unchanged ones of the same colours.
    int end = col;
    for (int j = col + 1; j <= lastChanged;) {
      if (changed(j)) {
        end = j++;
        continue;
      }
      int k = j;
      while (k <= kCols && !changed(k)) ++k;
      // With columns 5 and 9 changed and 6 to 8 not, the gap is 3 and the run grows to 5..9. A gap
      // of 4 ends the run at 5.
      if (k > kCols || k - j > kBridge) break;
      const Cell& last = page.At(row, end);
      bool same = true;
      for (int g = j; g < k; ++g) {
        const Cell& c = page.At(row, g);
        same = same && c.fg == last.fg && c.bg == last.bg && c.blink == last.blink;
      }
      if (!same) break;
      end = k;
      j = k + 1;
    }
    for (int c = col; c <= end;) {
      if (const int n = ErasableRun(page, row, c, end, end == lastChanged, cursor); n > 0) {
        MoveTo(row, c, out);
        Erase(page, row, c, n, out);
        c += n;
        continue;
      }
      MoveTo(row, c, out);
      PutCell(page.At(row, c), underCursor(c), out);
      // Records the colours really sent, not the page's, since PutCell may keep the earlier
      // foreground for a blank. It must therefore follow PutCell.
      shown_.At(row, c) = Cell{page.At(row, c).ch, attr_.fg, attr_.bg, attr_.blink};
      ++c;
    }
    col = end + 1;
  }
}

int Renderer::ErasableRun(const TextPage& page, int row, int col, int end, bool last,
                          const CursorState& cursor) const {
  if (!erase_) return 0;
  const Cell& first = page.At(row, col);
  if (!Erasable(first)) return 0;
  auto fits = [&](int c) {
    const Cell& cell = page.At(row, c);
    return Erasable(cell) && (cell.bg & 7) == (first.bg & 7) &&
           !(cursor.visible && cursor.row == row && cursor.col == c);
  };
  if (!fits(col)) return 0;
  int n = 1;
  while (col + n <= end && fits(col + n)) ++n;
  // To the end of the row: EL, where it cannot reach past the page.
  bool toEnd = col + n > end && size_.cols == kCols;
  for (int c = col + n; toEnd && c <= kCols; ++c) toEnd = fits(c);
  // EL takes three bytes, so it pays from four cells on. The count returned runs to the end of the
  // row and may pass `end`, as the blank cells beyond are erased too.
  if (toEnd) return n > 3 ? kCols + 1 - col : 0;
  // ECH, and a move past the erased cells when more follow on the row.
  const int cost = 3 + Digits(n) + (col + n > end && last ? 0 : 3 + Digits(n));
  // Eight blanks with more to draw after them cost 4 + 4 = 8 bytes, no gain, so they are written
  // out. At the end of the row's last run they cost 4 and are erased.
  return n > cost ? n : 0;
}

void Renderer::Erase(const TextPage& page, int row, int col, int count, std::string& out) {
  const Cell& first = page.At(row, col);
  // Erased cells take the background in force, so it is set first. The foreground is left alone
  // where known, to save bytes.
  SetAttr(Attr{attrKnown_ ? attr_.fg : static_cast<std::uint8_t>(first.fg & 15),
               static_cast<std::uint8_t>(first.bg & 7), false},
          out);
  if (col + count > kCols) {
    out += "\x1b[K";
  } else {
    out += "\x1b[";
    if (count > 1) AppendInt(out, count);
    out += 'X';
  }
  for (int c = col; c < col + count; ++c)
    shown_.At(row, c) = Cell{' ', kUnknownFg, attr_.bg, false};
}

void Renderer::RenderRequest(std::string& out) {
  if (sync_) out += kSyncBegin;
  out += "\x1b[0m\x1b[2J";
  attrKnown_ = false;
  const std::string lines[] = {
      "Please enlarge the window",
      "to 80 columns and 25 rows",
      "(now " + std::to_string(size_.cols) + " x " + std::to_string(size_.rows) + ")",
  };
  // In a window of 60 x 24 the first line, 25 characters long, starts at row 11, column 18.
  const int top = std::max(1, size_.rows / 2 - 1);
  for (int i = 0; i < 3 && top + i <= size_.rows; ++i) {
    std::string text = lines[i].substr(0, static_cast<std::size_t>(std::max(size_.cols, 0)));
    const int col = std::max(1, (size_.cols - static_cast<int>(text.size())) / 2 + 1);
    out += "\x1b[";
    AppendInt(out, top + i);
    out += ';';
    AppendInt(out, col);
    out += 'H';
    out += text;
  }
  out += "\x1b[?25l";
  if (sync_) out += kSyncEnd;
  // The page is gone from the screen, so the next frame that fits must be drawn whole.
  // requestShown_ keeps the request from being sent again until Invalidate clears it, as a new
  // size does.
  valid_ = false;
  requestShown_ = true;
  row_ = col_ = 0;
  cursorShown_ = 0;
}

void Renderer::EraseOutside(std::string& out) {
  if (size_.cols <= kCols && size_.rows <= kRows) return;
  // Resets the colours so that the margins do not take the page's last background. The defaults
  // match no known Attr, hence attrKnown_ is cleared.
  out += "\x1b[0m";
  attrKnown_ = false;
  if (size_.cols > kCols) {
    for (int r = 1; r <= std::min(size_.rows, kRows); ++r) {
      MoveTo(r, kCols, out);
      out += "\x1b[C\x1b[K";  // from column 81 to the end of the row
      // The cursor now stands outside the page. Column 0 makes the next move an absolute one.
      col_ = 0;
    }
  }
  if (size_.rows > kRows) {
    out += "\x1b[";
    AppendInt(out, kRows + 1);
    out += "H\x1b[J";
    row_ = kRows + 1;
    col_ = 1;
  }
}

// Picks a short sequence for the move: from row 5, column 10 to column 14 it sends ESC[4C, and to
// row 6, column 1 it sends CR LF. After a glyph in column 80 col_ is 81 while the terminal may
// still hold the cursor at 80 with a wrap pending, so moves relative to the column are not used
// from there.
void Renderer::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  if (row == row_ && col_ != 0 && col_ <= kCols && col > col_) {
    out += "\x1b[";
    if (col - col_ > 1) AppendInt(out, col - col_);
    out += 'C';
  } else if (row == row_ && col == col_ - 1 && col_ <= kCols) {
    out += '\b';
  } else if (row == row_ + 1 && row_ != 0 && col == 1 && col_ != 0) {
    out += "\r\n";
  } else {
    out += "\x1b[";
    if (row != 1 || col != 1) AppendInt(out, row);
    if (col != 1) {
      out += ';';
      AppendInt(out, col);
    }
    out += 'H';
  }
  row_ = row;
  col_ = col;
}

void Renderer::SetAttr(Attr a, std::string& out) {
  if (attrKnown_ && a == attr_) return;
  std::string params;
  auto sep = [&] {
    if (!params.empty()) params += ';';
  };
  const bool bold = mode_ == ColourMode::k16Bold;
  if (!attrKnown_) {
    params = "0";
    if (bold && a.fg >= 8) params += ";1";
    sep();
    AppendForeground(params, a.fg, mode_);
    sep();
    AppendBackground(params, a.bg, mode_);
    if (a.blink) params += ";5";
  } else {
    if (a.fg != attr_.fg) {
      // In k16Bold, bold stands for the bright half of the colours. Going from 2 to 10 sends only
      // 1, as the low three bits agree; from 10 to 3 it sends 22 and then the colour.
      if (bold && (a.fg >= 8) != (attr_.fg >= 8)) params += a.fg >= 8 ? "1" : "22";
      if (!bold || (a.fg & 7) != (attr_.fg & 7)) {
        sep();
        AppendForeground(params, a.fg, mode_);
      }
    }
    if (a.bg != attr_.bg) {
      sep();
      AppendBackground(params, a.bg, mode_);
    }
    if (a.blink != attr_.blink) {
      sep();
      params += a.blink ? "5" : "25";
    }
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  attr_ = a;
  attrKnown_ = true;
}

void Renderer::PutCell(const Cell& cell, bool exact, std::string& out) {
  // A blank keeps the foreground there is: it shows nowhere.
  const bool keepFg = attrKnown_ && !exact && Blank(cell);
  SetAttr(Attr{keepFg ? attr_.fg : static_cast<std::uint8_t>(cell.fg & 15),
               static_cast<std::uint8_t>(cell.bg & 7), cell.blink},
          out);
  out += Cp437Utf8(cell.ch);
  ++col_;
}

void Renderer::ShowCursor(bool visible, std::string& out) {
  // The unknown state -1 equals neither 0 nor 1, so the first call after Invalidate is sent.
  if (cursorShown_ == (visible ? 1 : 0)) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  cursorShown_ = visible ? 1 : 0;
}

void Renderer::Leave(bool below, std::string& out) {
  out += "\x1b[0m\x1b[?25h";
  if (below) {
    out += "\x1b[";
    AppendInt(out, std::min(size_.rows, kRows));
    // Goes to the last row used and then one line on, so that later output starts below the page.
    out += "H\r\n";
  }
  Invalidate();
}

}  // namespace bravello
