// The field prompt of the add and change dialogs: an optional help box, a box with its
// prompt, a blank and the field read behind it, refused and asked again while too long.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace bravello {

struct Kit;

struct FieldPrompt {
  int help = 0;                                  // help code shown first; 0 for none
  int top = 0, left = 0, bottom = 0, right = 0;  // the box, 14 on 2 with a black shadow
  int textRow = 0, textLeft = 0, textRight = 0;  // the prompt, centred in 10 on 2
  std::string_view text;
  int row = 0, col = 0;  // a blank goes here and the field is typed behind it
  int maximum = 0;       // the longest text taken
};

// Reads the field: before each attempt `prepare` runs (when given), then the help box, the
// box, the prompt and the blank are drawn and `read` takes the text at the cursor. A text
// longer than the maximum shows the length error and the field is asked again. Returns the
// text, which may be empty.
std::string AskField(Kit& kit, const FieldPrompt& field, const std::function<std::string()>& read,
                     const std::function<void()>& prepare = {});

}  // namespace bravello
