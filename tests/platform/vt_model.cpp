/*
 * Runs libvterm as a terminal without a window and reads its state back for the tests. Bytes given
 * to Write go through its parser into a screen of cells; its replies and property changes come
 * back through two static callbacks, which find their object by the user pointer. Cells and cursor
 * are asked for afresh at each call, and rows and columns are turned from libvterm's count from 0
 * into the page's count from 1. DiffWithPage builds on these to compare the screen with a page.
 */
#include "vt_model.h"

#include "platform/cp437.h"

namespace bravello::test {

namespace {

std::string Utf8(char32_t cp) {
  std::string out;
  AppendUtf8(cp, out);
  return out;
}

// The index stays -1 for a direct colour, and ColourMatches relies on that to tell the two kinds
// apart. The default flag is separate from the kind, so it is read for both.
VtModel::Colour Convert(const VTermColor& c) {
  VtModel::Colour out;
  out.isDefault = VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c);
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.index = c.indexed.idx;
  } else {
    out.rgb = Rgb{c.rgb.red, c.rgb.green, c.rgb.blue};
  }
  return out;
}

}  // namespace

// libvterm keeps `this` and the address of the callback table. The table is static for that
// reason, and the object must stay where it is. The reset comes after the callbacks are set, so
// that the properties it sets are reported to them.
VtModel::VtModel(int rows, int cols) : vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtModel::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  static const VTermScreenCallbacks callbacks = {nullptr, nullptr, nullptr, &VtModel::OnTermProp,
                                                 nullptr, nullptr, nullptr, nullptr};
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
}

VtModel::~VtModel() { vterm_free(vt_); }

void VtModel::Write(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtModel::Resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

// Appends, since one reply may arrive in several pieces; they stay until TakeOutput.
void VtModel::OnOutput(const char* s, std::size_t len, void* user) {
  static_cast<VtModel*>(user)->output_.append(s, len);
}

int VtModel::OnTermProp(VTermProp prop, VTermValue* val, void* user) {
  auto* self = static_cast<VtModel*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = val->boolean != 0;
  return 1;
}

VtModel::VtCell VtModel::At(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  VtCell out;
  // libvterm holds 0 in a cell that was erased or never written. It is read as a space, so an
  // erased blank and a written one compare equal.
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.fg = Convert(cell.fg);
  out.bg = Convert(cell.bg);
  out.blink = cell.attrs.blink != 0;
  out.bold = cell.attrs.bold != 0;
  return out;
}

std::string VtModel::RowText(int row) const {
  int rows = 0, cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  std::string out;
  for (int c = 1; c <= cols; ++c) out += Utf8(At(row, c).ch);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool VtModel::Shows(std::string_view text) const {
  for (int r = 1; r <= Rows(); ++r) {
    if (RowText(r).find(text) != std::string::npos) return true;
  }
  return false;
}

int VtModel::Rows() const {
  int rows = 0, cols = 0;
  vterm_get_size(vt_, &rows, &cols);
  return rows;
}

int VtModel::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int VtModel::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

// Takes whatever is waiting, so a reply to an earlier query that was not taken comes out in front
// of the key's bytes.
std::string VtModel::Key(VTermKey key, int modifiers) {
  vterm_keyboard_key(vt_, key, static_cast<VTermModifier>(modifiers));
  return TakeOutput();
}

std::string VtModel::Char(std::uint32_t c, int modifiers) {
  vterm_keyboard_unichar(vt_, c, static_cast<VTermModifier>(modifiers));
  return TakeOutput();
}

std::string VtModel::TakeOutput() {
  std::string out;
  out.swap(output_);
  return out;
}

// The rule for each mode. Foreground 14 in the 16 colours is entry 3 + 8 = 11, the one that 93
// selects; with bold for brightness it is entry 3 and the cell must be bold. Bold belongs to the
// whole cell, so a background is compared without it. In true colour a palette entry fails even if
// its shade is right.
bool ColourMatches(const VtModel::Colour& c, int pc, ColourMode mode, bool bold, bool foreground) {
  switch (mode) {
    case ColourMode::kTrueColour: {
      Rgb want = VgaColour(pc);
      return c.index < 0 && c.rgb.r == want.r && c.rgb.g == want.g && c.rgb.b == want.b;
    }
    case ColourMode::k256: return c.index == Xterm256FromPc(pc);
    case ColourMode::k16: return c.index == AnsiFromPc(pc) + (pc >= 8 ? 8 : 0);
    case ColourMode::k16Bold:
      if (!foreground) return c.index == AnsiFromPc(pc);
      return c.index == AnsiFromPc(pc) && bold == (pc >= 8);
  }
  return false;
}

std::string VtModel::DiffWithPage(const TextPage& page, ColourMode mode,
                                  const std::function<bool(int, int)>& skip) const {
  std::string out;
  int shown = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      // Comes before the cell is read, so a caller can leave out rows the terminal does not have.
      if (skip && skip(r, c)) continue;
      const Cell& want = page.At(r, c);
      VtCell got = At(r, c);
      std::string why;
      if (got.ch != Cp437ToUnicode(want.ch)) why += " glyph";
      // The foreground of a blank shows only in a cursor drawn over it.
      const bool blank = want.ch == ' ' || want.ch == 0 || want.ch == 0xFF;
      const bool underCursor = cursorVisible_ && r == CursorRow() && c == CursorCol();
      if ((!blank || underCursor) && !ColourMatches(got.fg, want.fg, mode, got.bold, true))
        why += " fg";
      if (!ColourMatches(got.bg, want.bg, mode, got.bold, false)) why += " bg";
      // Unlike the foreground, blinking is compared for blanks too.
      if (got.blink != want.blink) why += " blink";
      if (why.empty()) continue;
      // Counts each differing cell but describes the first ten: if all 2000 differ, the text is
      // ten lines and "... 2000 cells differ".
      if (++shown <= 10) {
        out += "(" + std::to_string(r) + "," + std::to_string(c) + "):" + why + " want '" +
               Utf8(Cp437ToUnicode(want.ch)) + "' fg " + std::to_string(want.fg) + " bg " +
               std::to_string(want.bg) + ", got '" + Utf8(got.ch) + "'\n";
      }
    }
  }
  if (shown > 10) out += "... " + std::to_string(shown) + " cells differ\n";
  return out;
}

}  // namespace bravello::test
