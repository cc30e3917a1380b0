// Code page 437, the character set of the screen and of the data files: the glyph of every
// code as UTF-8, the way back from Unicode, and UTF-8 itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bravello {

// The Unicode code point shown for a code page 437 code (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);

// The UTF-8 bytes of the glyph of a code page 437 code.
std::string_view Cp437Utf8(std::uint8_t code);

// The code page 437 code of a typed character, when there is one. Printable ASCII maps to
// itself; control characters have no code here (they are keys, not text).
std::optional<std::uint8_t> UnicodeToCp437(char32_t cp);

// A text of code page 437 codes in UTF-8, each code as its glyph.
std::string Cp437ToUtf8(std::string_view codes);

// A text from outside (a file's field, a name) as a message shows it: UTF-8 as it stands, a
// control code (1 to 31, 127) as its glyph, as the screen shows it, and what would not show as
// itself as an escape: 0 as \x00, a byte that is not UTF-8 as \xFF, a C1 control code as
// \u009B.
std::string ShownText(std::string_view text);

// The code points of a UTF-8 text; nothing when it is not valid UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);
// Appends the UTF-8 form of one code point.
void AppendUtf8(char32_t cp, std::string& out);

}  // namespace bravello
