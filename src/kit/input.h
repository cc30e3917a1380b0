// Key reading and the field readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace bravello {

struct Kit;

// The key strings that callers compare LastKey with.
namespace keycode {
inline const std::string kEsc = "\x1b";
inline const std::string kBs = "\x08";
inline const std::string kNul = std::string(1, '\0');
inline const std::string kCr = "\r";
inline const std::string kHome = std::string{'\0', 71};
inline const std::string kUp = std::string{'\0', 72};
inline const std::string kPgUp = std::string{'\0', 73};
inline const std::string kLeft = std::string{'\0', 75};
inline const std::string kRight = std::string{'\0', 77};
inline const std::string kEnd = std::string{'\0', 79};
inline const std::string kDown = std::string{'\0', 80};
inline const std::string kPgDn = std::string{'\0', 81};
}  // namespace keycode

// Upper-cases every character of a key string (97-122 become 65-90).
std::string UpperKey(std::string key);

// Waits for one key, keeping the date and time on row 2, and leaves it upper-cased in LastKey.
// Afterwards the cursor is visible, the colour 11 on 1 and the cursor at row 3, column 1.
void GetKey(Kit& kit);
// The date and the time on row 2 as GetKey shows them while it waits (the colour is left at
// the clock's); returns the time shown.
LocalDateTime ShowClock(Kit& kit);
// True when LastKey is Esc or Q.
bool IsEscOrQ(const Kit& kit);

// The field readers: each takes its module's accepted set, echoes at the cursor and returns
// the text before Enter, upper-cased. Masked, each character is echoed as "*".
std::string InputLetters(Kit& kit);
std::string InputText(Kit& kit, bool masked = false);
std::string InputNumber(Kit& kit);
// "Y", "N" or CR (Enter, not echoed).
std::string InputYesNo(Kit& kit);
// Line input with Backspace; any character, any length; the prompt is written first. After
// Enter the cursor is at column 1 of the next row. Returns the text as typed.
std::string ReadLine(Kit& kit, std::string_view prompt, bool masked = false);
// ReadLine for the helper programs' prompts: Esc abandons the line and gives nothing.
std::optional<std::string> ReadLineOrEsc(Kit& kit, std::string_view prompt);
// A masked line of at most `maximum` characters (more are refused with the error tune); Esc
// abandons it and gives nothing.
std::optional<std::string> ReadSecret(Kit& kit, std::string_view prompt, std::size_t maximum);

// Refuses a text longer than maximum with the length error box; sets kit.tooLong.
void CheckLength(Kit& kit, int row, int col, std::string_view text, int maximum);

// The refusal tune.
void PlayErrorTune(Kit& kit);

// Today's date as mm-dd-yyyy and the time as hh:mm:ss, from the machine's clock.
std::string DateText(Kit& kit);
std::string TimeText(Kit& kit);

}  // namespace bravello
