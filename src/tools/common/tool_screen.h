// The screens of the suite's helper programs, built on the text-screen kit: the header with
// the program's own menu bar, a box of labelled values, a prompted field with its length
// check, the yes/no question, and the notes under the work area.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "kit/messages.h"

namespace bravello {

struct Kit;

// A helper program's menu bar of the words, two blanks apart, each word's first letter its hot
// letter: {"Add", "Change"} is "[A]dd  [C]hange" (kit/menu_bar.h).
std::string ToolMenuBarWords(std::initializer_list<std::string_view> words);

// DrawHeader with the menu bar of the words (code bar::kNone). Leaves the colour 15 on 1 and the
// cursor hidden, as DrawHeader does.
void DrawToolHeader(Kit& kit, std::string_view title,
                    std::initializer_list<std::string_view> words);

// A line of a value box: the hot letter (blank for none), the label and the value.
struct FieldLine {
  char letter;
  std::string_view label;
  std::string value;
};
// A box (no shadow) from row `top` with one line per field (top + 1 on), letters at left + 3,
// labels at left + 6 and values at left + 6 + labelWidth + 2 behind ": ".
void DrawFieldBox(Kit& kit, int top, int left, int right, std::string_view title,
                  const std::vector<FieldLine>& fields, int labelWidth);

// Writes the prompt at (row, col) in colour 15 on 1, shows help `helpCode` when it is not 0,
// and reads a line; a text longer than `maximum` is refused by CheckLength and asked for
// again. Returns the text without leading and trailing blanks; `typed` tells whether anything
// at all was typed (a line of blanks gives "" with typed true), `escaped` that Esc left the
// prompt (text empty, typed false).
struct FieldAnswer {
  std::string text;
  bool typed = false;
  bool escaped = false;
};
FieldAnswer AskToolField(Kit& kit, int row, int col, std::string_view prompt, int maximum,
                         int helpCode = help::kNone);

// The yes/no question in a box over rows row to row + 2: question and " (*Y or N) " with the
// "*Y" in bright white, Enter answering yes; with `enterMeansNo` " (Y or *N) ", Enter answering
// no. Y is yes; N and Esc are no.
bool Confirm(Kit& kit, int row, std::string_view question, bool enterMeansNo = false);

// A note centred on row 22 inside the frame (colour 14 on 1); an empty note clears the row.
void ShowNote(Kit& kit, std::string_view note);
// A refusal: its reason (at most kMessageTextMax characters) in the message box, and on row 22
// for as long as the screen is not drawn again.
void Refuse(Kit& kit, std::string_view reason);
// A confirmation on row 22 held for a second (a key ends it early).
void ShowDone(Kit& kit, std::string_view note);

}  // namespace bravello
