// Reading a new manager's password as the manager's prompt will take it.
#pragma once

#include <string>
#include <string_view>

#include "commands.h"

namespace bravello::tool {

// One line of standard input after `prompt` (on a terminal: not echoed, then asked again,
// also an empty one when `confirmEmpty`), as the code page 437 codes the prompt receives; ""
// for an empty line. Refusal for no line, the two differing, or a password the prompt could
// never take (not UTF-8, a control character, a character outside code page 437, too long).
std::string ReadNewManagerPassword(Console& io, std::string_view prompt, bool confirmEmpty);

}  // namespace bravello::tool
