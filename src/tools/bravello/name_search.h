// Finding golfers by what a user remembers of them: a part of the name (without regard to case
// or accents), the card number, the password.
#pragma once

#include <string>
#include <string_view>

#include "data/golfer_record.h"

namespace bravello::tool {

// The text for comparing: lower case, letters without their accents (é is e, ß is ss, Æ is ae),
// blanks at the ends dropped. From UTF-8, and from code page 437 codes.
std::string FoldedUtf8(std::string_view text);
std::string FoldedCp437(std::string_view codes);

// True when TEXT (UTF-8, as typed on the command line) is in the golfer's name ("last first" or
// "first last", folded), or is the golfer's card number or password.
bool GolferMatches(const GolferRecord& golfer, std::string_view text);

}  // namespace bravello::tool
