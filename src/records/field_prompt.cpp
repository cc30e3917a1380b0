/*
 * Draws a prompt box and reads one field in a loop that ends only when the length check leaves
 * kit.tooLong unset.
 */
#include "records/field_prompt.h"

#include "kit/input.h"
#include "kit/kit.h"
#include "kit/messages.h"
#include "kit/screen.h"

namespace bravello {

std::string AskField(Kit& kit, const FieldPrompt& f, const std::function<std::string()>& read,
                     const std::function<void()>& prepare) {
  for (;;) {
    if (prepare) prepare();
    if (f.help != help::kNone) ShowHelp(kit, f.help);
    DrawBox(kit, f.box, kYellow, kGreen, kBlack, "");
    PutCentred(kit, f.prompt, kLightGreen, kGreen);
    kit.screen.MoveCursor(f.field.row, f.field.col);
    kit.screen.WriteText(" ");
    std::string text = read();
    // The text starts one column past the field's place, behind the blank.
    CheckLength(kit, f.field.row, f.field.col + 1, text, f.maximum);
    if (!kit.tooLong) return text;
  }
}

}  // namespace bravello
