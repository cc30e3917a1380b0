// Code page 437: the glyph of every code as UTF-8, and the way back from Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bravello {

// The Unicode code point shown for a code page 437 code (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);

// The UTF-8 bytes of the glyph of a code page 437 code.
std::string_view Cp437Utf8(std::uint8_t code);

// The code page 437 code of a typed character, when there is one. Printable ASCII maps to
// itself; control characters have no code here (they are keys, not text).
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

}  // namespace bravello
