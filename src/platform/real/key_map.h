// The PC keys that terminal key codes stand for: scan codes by modifier, the Ctrl and Alt
// forms of characters, and the functional keys of the progressive keyboard enhancement.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace bravello::keymap {

// PC shift state for a terminal modifier parameter (1 + Shift 1, Alt 2, Ctrl 4, ..., Caps
// Lock 64, Num Lock 128). Shift counts as the left Shift key.
std::uint8_t ShiftFromModifier(int parameter);

// Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del by their base scan code: with Ctrl
// alone the Ctrl codes where the PC has them, else the base code.
KeyEvent Navigation(std::uint8_t baseScan, std::uint8_t shiftState);
// F1-F12 with the code of the strongest modifier (Alt, then Ctrl, then Shift).
KeyEvent Function(int number, std::uint8_t shiftState);

KeyEvent Escape(std::uint8_t shiftState);
KeyEvent Enter(std::uint8_t shiftState);
KeyEvent Tab(std::uint8_t shiftState);
KeyEvent Backspace(std::uint8_t shiftState);
// Ctrl+C and Ctrl+Break.
KeyEvent Break(std::uint8_t shiftState);

// A control byte typed alone (0x00-0x1f, 0x7f); Esc is not one of them.
std::optional<KeyEvent> ControlByte(std::uint8_t byte);
// Esc followed by this byte: Alt plus the key, or Ctrl+Alt plus a letter for a control byte.
std::optional<KeyEvent> EscPrefixed(std::uint8_t byte);

// A key reported by its Unicode code (CSI u, CSI 27;m;c~): `shifted` is the shifted key and
// `text` the text it types, each 0 when not reported.
std::optional<KeyEvent> Codepoint(char32_t code, char32_t shifted, char32_t text,
                                  std::uint8_t shiftState);

// Alt plus a character key, from the character on the key.
std::optional<KeyEvent> AltCharacter(char32_t c, std::uint8_t shiftState);

}  // namespace bravello::keymap
