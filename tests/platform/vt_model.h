// libvterm as the terminal of the tests: it reads what the renderer writes, and its keyboard
// encoder produces what a terminal sends for a key.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/real/colour.h"

namespace bravello::test {

class VtModel {
 public:
  VtModel(int rows, int cols);
  ~VtModel();
  VtModel(const VtModel&) = delete;
  VtModel& operator=(const VtModel&) = delete;

  // Bytes the program writes to the terminal.
  void Write(std::string_view bytes);
  void Resize(int rows, int cols);

  struct Colour {
    int index = -1;  // the palette entry, -1 for a direct colour
    Rgb rgb{0, 0, 0};
    bool isDefault = false;
  };
  struct VtCell {
    char32_t ch = ' ';
    Colour fg, bg;
    bool blink = false;
    bool bold = false;
  };
  // Row and column count from 1.
  [[nodiscard]] VtCell At(int row, int col) const;
  [[nodiscard]] std::string RowText(int row) const;       // UTF-8, trailing blanks removed
  [[nodiscard]] bool Shows(std::string_view text) const;  // on any row
  [[nodiscard]] int Rows() const;
  [[nodiscard]] int CursorRow() const;
  [[nodiscard]] int CursorCol() const;
  [[nodiscard]] bool CursorVisible() const { return cursorVisible_; }
  // True while the terminal shows its alternate screen.
  [[nodiscard]] bool AltScreen() const { return altScreen_; }

  // What the terminal sends for a key, and its replies to queries, taken once.
  std::string Key(VTermKey key, int modifiers);
  std::string Char(std::uint32_t c, int modifiers);
  std::string TakeOutput();

  // The differences between this screen's top-left 80x25 and the page, as text ("" when
  // none): glyph, colours for the mode and blink; a blank's foreground only under a visible
  // cursor. Cells for which `skip` holds are left out.
  [[nodiscard]] std::string DiffWithPage(const TextPage& page, ColourMode mode,
                                         const std::function<bool(int, int)>& skip = {}) const;

 private:
  static void OnOutput(const char* s, std::size_t len, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* val, void* user);

  VTerm* vt_;
  VTermScreen* screen_;
  std::string output_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
};

// What a cell of the page looks like in the mode, as the model reports it.
bool ColourMatches(const VtModel::Colour& c, int pc, ColourMode mode, bool bold, bool foreground);

}  // namespace bravello::test
