/*
 * Builds the PC key event for what the decoder has recognised: a base key, a control byte, a byte
 * after Esc or a Unicode code, with its modifiers. The functions keep no state and depend on their
 * arguments alone. Codepoint takes the widest input and hands it on: named keys to their own
 * functions, private-use codes to KittyFunctional and Alt combinations to AltCharacter. An empty
 * result means that no PC key fits, and the decoder then emits nothing.
 */
#include "platform/real/key_map.h"

#include "platform/cp437.h"

namespace bravello::keymap {

namespace {

constexpr std::uint8_t kAnyShift = shift::kLeftShift | shift::kRightShift;

bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char32_t Lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
char32_t Upper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

std::uint8_t LetterScan(char32_t c) { return LetterScanCode(static_cast<char>(c)); }

// Codes of the enhanced PC keyboard for keys the system's tables leave out.
constexpr std::uint8_t kShiftF11 = 135;
constexpr std::uint8_t kCtrlF11 = 137;
constexpr std::uint8_t kAltF11 = 139;
constexpr std::uint8_t kCtrlTab = 148;
constexpr std::uint8_t kAltTab = 165;
constexpr std::uint8_t kEnterScan = 28;
constexpr std::uint8_t kEscScan = 1;
constexpr std::uint8_t kBackspaceScan = 14;

// Alt plus a key of the main block that has no letter on it.
std::uint8_t AltPunctuation(char32_t c) {
  // 0 means that the key has no code, which AltCharacter relies on when it tests the result.
  switch (c) {
    case '-': return 130;
    case '=': return 131;
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    default: return 0;
  }
}

// Kitty's codes of keys without a character (private use area).
namespace kitty {
constexpr char32_t kScrollLock = 57359;
constexpr char32_t kPause = 57362;
constexpr char32_t kKp0 = 57399;
constexpr char32_t kKp9 = 57408;
constexpr char32_t kKpDecimal = 57409;
constexpr char32_t kKpEnter = 57414;
constexpr char32_t kKpLeft = 57417;
constexpr char32_t kKpDelete = 57426;
}  // namespace kitty

std::optional<KeyEvent> KittyFunctional(char32_t code, std::uint8_t s) {
  using namespace scan;
  // Pause and Scroll Lock count only with Ctrl, as Ctrl+Break.
  if (code == kitty::kPause || code == kitty::kScrollLock) {
    if (s & shift::kCtrl) return Break(s);
    return std::nullopt;
  }
  const bool numLock = (s & shift::kNumLock) != 0;
  if (code >= kitty::kKp0 && code <= kitty::kKp9) {
    int digit = static_cast<int>(code - kitty::kKp0);
    // The pad types digits only with Num Lock on and neither Ctrl nor Alt held, and otherwise
    // moves the cursor. Code 57406 is digit 7: '7' in the first case, Home in the second. The 0 in
    // kPad is the 5 key, which has no movement.
    if (numLock && !(s & (shift::kCtrl | shift::kAlt)))
      return CharKey(static_cast<std::uint8_t>('0' + digit), s);
    constexpr std::uint8_t kPad[10] = {kIns, kEnd,   kDown, kPgDn, kLeft,
                                       0,    kRight, kHome, kUp,   kPgUp};
    if (kPad[digit] == 0) return std::nullopt;
    return Navigation(kPad[digit], s);
  }
  if (code == kitty::kKpDecimal) return numLock ? CharKey('.', s) : Navigation(kDel, s);
  // Enter's code lies inside the operator range below, so it has to be handled first. Its place in
  // kOps holds 0 only to keep the later entries aligned.
  if (code == kitty::kKpEnter) return Enter(s);
  if (code > kitty::kKpDecimal && code < kitty::kKpLeft) {
    constexpr char kOps[] = {'/', '*', '-', '+', 0, '=', ','};
    char c = kOps[code - kitty::kKpDecimal - 1];
    if (c == 0) return std::nullopt;
    return CharKey(static_cast<std::uint8_t>(c), s);
  }
  if (code >= kitty::kKpLeft && code <= kitty::kKpDelete) {
    // The entries follow the order of the codes from kKpLeft to kKpDelete, so a change to either
    // bound needs a matching change here.
    constexpr std::uint8_t kNav[] = {kLeft, kRight, kUp,  kDown, kPgUp,
                                     kPgDn, kHome,  kEnd, kIns,  kDel};
    return Navigation(kNav[code - kitty::kKpLeft], s);
  }
  // Lock and modifier keys on their own, media keys, F13 and up.
  return std::nullopt;
}

}  // namespace

// The parameter is one more than the sum of the bits: 6 is 5 + 1, Shift and Ctrl, and 130 is Shift
// with Num Lock. The bits 8, 16 and 32 are ignored, and a value below 1 means no modifiers.
std::uint8_t ShiftFromModifier(int parameter) {
  if (parameter < 1) return 0;
  int bits = parameter - 1;
  std::uint8_t s = 0;
  if (bits & 1) s |= shift::kLeftShift;
  if (bits & 2) s |= shift::kAlt;
  if (bits & 4) s |= shift::kCtrl;
  if (bits & 64) s |= shift::kCapsLock;
  if (bits & 128) s |= shift::kNumLock;
  return s;
}

KeyEvent Navigation(std::uint8_t baseScan, std::uint8_t s) {
  using namespace scan;
  // With Alt held as well, the base code is kept and only the shift state tells of Ctrl. Up, Down,
  // Ins and Del have no case here and keep their base code too.
  if ((s & shift::kCtrl) && !(s & shift::kAlt)) {
    switch (baseScan) {
      case kLeft: return ExtKey(kCtrlLeft, s);
      case kRight: return ExtKey(kCtrlRight, s);
      case kEnd: return ExtKey(kCtrlEnd, s);
      case kPgDn: return ExtKey(kCtrlPgDn, s);
      case kHome: return ExtKey(kCtrlHome, s);
      case kPgUp: return ExtKey(kCtrlPgUp, s);
      default: break;
    }
  }
  return ExtKey(baseScan, s);
}

// The number must be 1 to 12, which the callers see to, as it is not checked here. Codes within a
// block are consecutive: Ctrl+F3 is kCtrlF1 + 2. F11 and F12 have blocks of their own, so
// Shift+F12 is 135 + 1 = 136.
KeyEvent Function(int number, std::uint8_t s) {
  if (number <= 10) {
    std::uint8_t base = (s & shift::kAlt)    ? scan::kAltF1
                        : (s & shift::kCtrl) ? scan::kCtrlF1
                        : (s & kAnyShift)    ? scan::kShiftF1
                                             : scan::kF1;
    return ExtKey(static_cast<std::uint8_t>(base + number - 1), s);
  }
  std::uint8_t base = (s & shift::kAlt)    ? kAltF11
                      : (s & shift::kCtrl) ? kCtrlF11
                      : (s & kAnyShift)    ? kShiftF11
                                           : scan::kF11;
  return ExtKey(static_cast<std::uint8_t>(base + number - 11), s);
}

KeyEvent Escape(std::uint8_t s) { return KeyEvent{27, kEscScan, s}; }

KeyEvent Enter(std::uint8_t s) {
  if (s & shift::kAlt) return ExtKey(kEnterScan, s);
  // Ctrl+Enter types a line feed (10) and plain Enter a carriage return (13), both with the same
  // scan code.
  if (s & shift::kCtrl) return KeyEvent{10, kEnterScan, s};
  return KeyEvent{13, kEnterScan, s};
}

KeyEvent Tab(std::uint8_t s) {
  // The order decides combinations: Ctrl+Shift+Tab gets the Ctrl code, and Shift shows only in the
  // shift state.
  if (s & shift::kAlt) return ExtKey(kAltTab, s);
  if (s & shift::kCtrl) return ExtKey(kCtrlTab, s);
  if (s & kAnyShift) return ExtKey(scan::kShiftTab, s);
  return KeyEvent{9, scan::kShiftTab, s};
}

KeyEvent Backspace(std::uint8_t s) {
  if (s & shift::kAlt) return ExtKey(kBackspaceScan, s);
  if (s & shift::kCtrl) return KeyEvent{127, kBackspaceScan, s};
  return KeyEvent{8, kBackspaceScan, s};
}

KeyEvent Break(std::uint8_t s) {
  // Ctrl is added because ControlByte passes no modifiers for a bare 0x03.
  return ExtKey(scan::kScrollLock, static_cast<std::uint8_t>(s | shift::kCtrl));
}

std::optional<KeyEvent> ControlByte(std::uint8_t b) {
  switch (b) {
    case 0x00: return std::nullopt;
    case 0x03: return Break(0);
    case 0x08:
    case 0x7F: return Backspace(0);
    case 0x09: return Tab(0);
    case 0x0D: return Enter(0);
    case 0x1C: return KeyEvent{28, 43, shift::kCtrl};
    case 0x1D: return KeyEvent{29, 27, shift::kCtrl};
    case 0x1E: return KeyEvent{30, 7, shift::kCtrl};
    case 0x1F: return KeyEvent{31, 12, shift::kCtrl};
    default: break;
  }
  // 0x01 is 'a' and 0x1A is 'z'. The byte itself stays the character.
  if (b >= 0x01 && b <= 0x1A) return KeyEvent{b, LetterScan('a' + b - 1), shift::kCtrl};
  return std::nullopt;
}

std::optional<KeyEvent> EscPrefixed(std::uint8_t b) {
  constexpr std::uint8_t kCtrlAlt = shift::kCtrl | shift::kAlt;
  if (b >= 0x01 && b <= 0x1A) return ExtKey(LetterScan('a' + b - 1), kCtrlAlt);
  switch (b) {
    case 0x1C: return ExtKey(43, kCtrlAlt);
    case 0x1D: return ExtKey(27, kCtrlAlt);
    case 0x1E: return ExtKey(7, kCtrlAlt);
    case 0x1F: return ExtKey(12, kCtrlAlt);
    case 0x7F: return Backspace(shift::kAlt);
    default: break;
  }
  if (b >= 0x20 && b < 0x7F) {
    std::uint8_t s = shift::kAlt;
    // The bytes carry no modifier, so a capital letter is the only sign that Shift was held.
    if (b >= 'A' && b <= 'Z') s |= shift::kLeftShift;
    return AltCharacter(b, s);
  }
  return std::nullopt;
}

std::optional<KeyEvent> AltCharacter(char32_t c, std::uint8_t s) {
  if (IsLetter(c)) return ExtKey(LetterScan(c), s);
  if (c >= '1' && c <= '9') return ExtKey(static_cast<std::uint8_t>(scan::kAlt1 + (c - '1')), s);
  // 0 follows 9 on the keyboard's digit row, so its code comes after that of 9 and not before that
  // of 1.
  if (c == '0') return ExtKey(static_cast<std::uint8_t>(scan::kAlt1 + 9), s);
  if (std::uint8_t code = AltPunctuation(c)) return ExtKey(code, s);
  return std::nullopt;
}

std::optional<KeyEvent> Codepoint(char32_t code, char32_t shifted, char32_t text, std::uint8_t s) {
  // These keys come first because their functions handle every modifier themselves.
  switch (code) {
    case 27: return Escape(s);
    case 13: return Enter(s);
    case 9: return Tab(s);
    case 8:
    case 127: return Backspace(s);
    default: break;
  }
  if (code >= 0xE000 && code <= 0xF8FF) return KittyFunctional(code, s);
  // Alt is tested before Ctrl, so Ctrl+Alt+letter gets the Alt code with both bits in the shift
  // state.
  if (s & shift::kAlt) return AltCharacter(Lower(code), s);
  if (s & shift::kCtrl) {
    if (IsLetter(code)) {
      if (Lower(code) == 'c') return Break(s);
      // The low five bits give the control code: 'a' (0x61) becomes 1 and 'z' (0x7A) becomes 26.
      return KeyEvent{static_cast<std::uint8_t>(Lower(code) & 0x1F), LetterScan(code), s};
    }
    switch (code) {
      case '[': return KeyEvent{27, 26, s};
      case '\\': return KeyEvent{28, 43, s};
      case ']': return KeyEvent{29, 27, s};
      // The shifted and the plain character of one key give the same control code, as a terminal
      // may report either.
      case '^':
      case '6': return KeyEvent{30, 7, s};
      case '_':
      case '-': return KeyEvent{31, 12, s};
      default: return std::nullopt;
    }
  }
  // Reported text wins, then the shifted character while Shift is down, then the key's own code.
  char32_t typed = text;
  if (typed == 0) {
    const bool shiftDown = (s & kAnyShift) != 0;
    typed = (shiftDown && shifted != 0) ? shifted : code;
    if (IsLetter(typed) && shifted == 0) {
      // Shift and Caps Lock cancel each other: code 97 with both gives 'a', with either one 'A'.
      const bool upper = shiftDown != ((s & shift::kCapsLock) != 0);
      typed = upper ? Upper(typed) : Lower(typed);
    }
  }
  std::optional<std::uint8_t> ch = UnicodeToCp437(typed);
  if (!ch) return std::nullopt;
  return CharKey(*ch, s);
}

}  // namespace bravello::keymap
