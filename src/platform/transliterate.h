// The nearest characters of code page 437 for a character outside it (ł to l, ő to o, € to
// EUR), as the C library transliterates them in a UTF-8 locale.
#pragma once

#include <optional>
#include <string>

namespace bravello {

// The code points that stand for `c` in code page 437, nothing when the C library knows no
// nearer form (or the C.UTF-8 locale is missing).
std::optional<std::u32string> TransliteratedToCp437(char32_t c);

}  // namespace bravello
