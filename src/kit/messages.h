// The numbered message box and the help box.
#pragma once

namespace bravello {

struct Kit;

// Shows message `code` in the flashing message box and returns after a key (consumed).
void ShowMessage(Kit& kit, int code);
// Draws help `code` in the help box and returns at once.
void ShowHelp(Kit& kit, int code);

}  // namespace bravello
