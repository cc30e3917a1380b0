// The field prompt of the add and change dialogs: an optional help box, a box with its
// prompt, a blank and the field read behind it, refused and asked again while too long.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/messages.h"
#include "kit/screen.h"

namespace bravello {

struct Kit;

struct FieldPrompt {
  int help = help::kNone;  // help code shown first
  BoxPlace box{};          // 14 on 2 with a black shadow
  CentredText prompt{};    // in 10 on 2
  Place field{};           // a blank goes here and the field is typed behind it
  int maximum = 0;         // the longest text taken
};

// Reads the field: before each attempt `prepare` runs (when given), then the help box, the
// box, the prompt and the blank are drawn and `read` takes the text at the cursor. A text
// longer than the maximum shows the length error and the field is asked again. Returns the
// text, which may be empty.
std::string AskField(Kit& kit, const FieldPrompt& field, const std::function<std::string()>& read,
                     const std::function<void()>& prepare = {});

}  // namespace bravello
