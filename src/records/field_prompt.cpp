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
    if (f.help != 0) ShowHelp(kit, f.help);
    DrawBox(kit, f.top, f.left, f.bottom, f.right, 14, 2, 0, "");
    PutCentred(kit, f.textRow, f.textLeft, f.textRight, 10, 2, f.text);
    kit.screen.MoveCursor(f.row, f.col);
    kit.screen.WriteText(" ");
    std::string text = read();
    CheckLength(kit, f.row, f.col + 1, text, f.maximum);
    if (!kit.tooLong) return text;
  }
}

}  // namespace bravello
