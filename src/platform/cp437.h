// Code page 437, the character set of the screen and of the data files, and its Unicode form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bravello {

// The glyph of each code as a Unicode code point. Codes 1 to 31 and 127 are the PC's glyphs
// (smileys, card suits, arrows, ...); code 0 shows as a blank.
char32_t Cp437Glyph(std::uint8_t code);

// The code whose glyph is `c`; nothing for a character the code page lacks and for control
// characters (U+0000 to U+001F, U+007F), which are keys rather than glyphs.
std::optional<std::uint8_t> Cp437Code(char32_t c);

// The code points of a UTF-8 text; nothing when it is not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// The UTF-8 form of one code point.
void AppendUtf8(char32_t c, std::string& out);

// A text of code page 437 codes in UTF-8, each code as its glyph.
std::string Cp437ToUtf8(std::string_view codes);

}  // namespace bravello
