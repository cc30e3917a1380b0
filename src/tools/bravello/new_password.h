// Reading a new manager's password as the manager's prompt will take it.
#pragma once

#include <string>
#include <string_view>

#include "commands.h"

namespace bravello::tool {

// One line of standard input after `prompt` (on a terminal: not echoed, then asked again,
// also an empty one when `confirmEmpty`, the pair asked anew up to three times while the two
// differ), as the code page 437 codes the prompt receives; "" for an empty line. Refusal for
// no line (`whatEmptyDoes` tells what an empty one would have done), the two differing three
// times, or a password the prompt could never take (not UTF-8, a control character, a
// character outside code page 437, too long).
std::string ReadNewManagerPassword(Console& io, std::string_view prompt, bool confirmEmpty,
                                   std::string_view whatEmptyDoes);

}  // namespace bravello::tool
