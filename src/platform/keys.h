// Keys as the system sees them: a character code or a PC scan code, with the PC shift state.
#pragma once

#include <cstdint>
#include <string>

namespace bravello {

// PC shift-state bits.
namespace shift {
constexpr std::uint8_t kRightShift = 1;
constexpr std::uint8_t kLeftShift = 2;
constexpr std::uint8_t kCtrl = 4;
constexpr std::uint8_t kAlt = 8;
constexpr std::uint8_t kNumLock = 32;
constexpr std::uint8_t kCapsLock = 64;
constexpr std::uint8_t kLocks = kNumLock | kCapsLock;
}  // namespace shift

// PC scan codes of the keys without a character.
namespace scan {
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kF2 = 60;
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kScrollLock = 70;  // also Break with Ctrl
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kShiftF1 = 84;  // Shift+F1..F10 84..93
constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl+F1..F10 94..103
constexpr std::uint8_t kAltF1 = 104;   // Alt+F1..F10 104..113
constexpr std::uint8_t kCtrlLeft = 115;
constexpr std::uint8_t kCtrlRight = 116;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlPgDn = 118;
constexpr std::uint8_t kCtrlHome = 119;
constexpr std::uint8_t kAlt1 = 120;  // Alt+1..Alt+0 120..129
constexpr std::uint8_t kCtrlPgUp = 132;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;
}  // namespace scan

// One key press. `ch` is the character (code page 437), 0 for a key without one. `scan` is the
// PC scan code: for keys without a character it is the code the key string carries; for
// character keys it is the scan code of the physical key where known (letters, digits), else 0.
struct KeyEvent {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  std::uint8_t shift = 0;

  // The key string: one character, or character 0 followed by the scan code.
  [[nodiscard]] std::string Code() const {
    if (ch != 0) return std::string(1, static_cast<char>(ch));
    return std::string{'\0', static_cast<char>(scan)};
  }
  [[nodiscard]] bool IsExtended() const { return ch == 0; }

  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// Scan code of the key that carries the letter (A-Z, either case); 0 for anything else.
constexpr std::uint8_t LetterScanCode(char letter) {
  constexpr std::uint8_t kTable[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                       49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kTable[letter - 'A'];
}

// A key with a character; the scan code is filled in for letters.
constexpr KeyEvent CharKey(std::uint8_t ch, std::uint8_t shiftState = 0) {
  return KeyEvent{ch, LetterScanCode(static_cast<char>(ch)), shiftState};
}

// A key without a character.
constexpr KeyEvent ExtKey(std::uint8_t scanCode, std::uint8_t shiftState = 0) {
  return KeyEvent{0, scanCode, shiftState};
}

}  // namespace bravello
