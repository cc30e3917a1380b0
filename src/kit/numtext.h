// Numbers as text, the classic way: the standard form, format masks, and reading a number
// from typed text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bravello {

// Standard form of a number shown on its own: sign place, digits, one trailing blank.
// 1 -> " 1 ", -1 -> "-1 ".
std::string NumberText(int value);
// The same for a single-precision real: 70.3f -> " 70.3 ", 0.5f -> " .5 ", 1e7f -> " 1E+07 ".
std::string NumberText(float value);
// Standard form joined into a composed text: no trailing blank. 5 -> " 5", -5 -> "-5".
std::string JoinedNumber(int value);
std::string JoinedNumber(float value);

// A format mask ("##.#", "**##", "Course Rating: ##.#") applied to one number. The value is
// rounded from its exact binary value, half away from zero; one too wide is shown behind "%".
std::string FormatMask(std::string_view mask, double value);

// A handicap as the screens show it: two decimals, rounded as FormatMask rounds ("19.20",
// "-3.05"); "" for a value that is no number.
std::string HandicapText(float value);

// The shortest decimal form of a real that reads back as the same value ("70.3", "-0", "1e+07").
std::string ShortestReal(float value);

// Reads the number at the start of typed text: blanks skipped anywhere, one sign, digits, one
// point, digits; nothing numeric reads as 0.
double ReadNumber(std::string_view text);

// Rounds to a 16-bit integer, halves to the even neighbour; nothing when it does not fit.
std::optional<std::int16_t> RoundToInt16(double value);

}  // namespace bravello
