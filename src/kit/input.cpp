#include "kit/input.h"

#include <cstdio>
#include <string>

#include "kit/kit.h"

namespace bravello {

namespace {

const std::string kTextSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ 1234567890.,'";
const std::string kNumberSet = ".0123456789-";

// The next key from the keyboard, upper-cased, without the clock display.
std::string NextKey(Kit& kit) { return UpperKey(kit.keyboard.Wait().Code()); }

// A field reader over an accepted set.
std::string ReadField(Kit& kit, std::string_view accepted, bool masked) {
  std::string result;
  for (;;) {
    std::string key = NextKey(kit);
    if (key == keycode::kEsc || key == keycode::kBs) continue;
    if (key == keycode::kCr) return result;
    if (key.size() == 2 || accepted.find(key[0]) == std::string_view::npos) {
      PlayErrorTune(kit);
      continue;
    }
    result += key;
    kit.screen.WriteText(masked ? "*" : key);
  }
}

}  // namespace

std::string UpperKey(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return key;
}

std::string DateText(Kit& kit) {
  LocalDateTime t = kit.machine.LocalNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month % 100, t.day % 100, t.year % 10000);
  return buf;
}

std::string TimeText(Kit& kit) {
  LocalDateTime t = kit.machine.LocalNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

LocalDateTime ShowClock(Kit& kit) {
  Screen& s = kit.screen;
  LocalDateTime now = kit.machine.LocalNow();
  std::string date = DateText(kit);
  s.SetColour(kit.profile.clockColour, kBlack);
  s.MoveCursor(2, 3);
  s.WriteLine(" " + date.substr(0, 2) + "/" + date.substr(3, 2) + "/" + date.substr(8, 2) + " ");
  s.MoveCursor(2, 67);
  s.WriteLine(" " + TimeText(kit) + " ");
  return now;
}

void GetKey(Kit& kit) {
  Screen& s = kit.screen;
  s.SetCursorVisible(false);
  kit.lastKey.clear();
  for (;;) {
    // The clock first, so that the page shown while looking for a key has it.
    LocalDateTime now = ShowClock(kit);
    if (std::optional<KeyEvent> key = kit.keyboard.Poll()) kit.lastKey = UpperKey(key->Code());
    if (!kit.lastKey.empty()) break;
    // Sleep until a key comes or the second changes, when the clock is written again.
    MonoTime untilNextSecond = kMicrosPerSecond - now.microsecond;
    kit.keyboard.WaitForKey(kit.machine.Now() + untilNextSecond);
  }
  s.SetCursorVisible(true);
  s.SetColour(kLightCyan, kBlue);
}

bool IsEscOrQ(const Kit& kit) { return kit.lastKey == keycode::kEsc || kit.lastKey == "Q"; }

std::string InputLetters(Kit& kit) { return ReadField(kit, kit.profile.nameLetters, false); }
std::string InputText(Kit& kit, bool masked) { return ReadField(kit, kTextSet, masked); }
std::string InputNumber(Kit& kit) { return ReadField(kit, kNumberSet, false); }

std::string InputYesNo(Kit& kit) {
  for (;;) {
    std::string key = NextKey(kit);
    if (key == keycode::kEsc || key == keycode::kBs) continue;
    if (key == keycode::kCr) return key;
    if (key == "Y" || key == "N") {
      kit.screen.WriteText(key);
      return key;
    }
    PlayErrorTune(kit);
  }
}

namespace {

enum class EscAction { kClearLine, kAbandon };

// The line editor behind ReadLine and ReadSecret.
std::optional<std::string> EditLine(Kit& kit, std::string_view prompt, bool masked, EscAction esc,
                                    std::size_t maximum) {
  Screen& s = kit.screen;
  s.WriteText(prompt);
  std::string text;
  auto erase = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      CursorState c = s.Cursor();
      if (c.col > 1) {
        s.MoveCursor(c.row, c.col - 1);
      } else if (c.row > 1) {
        s.MoveCursor(c.row - 1, kCols);
      }
      CursorState at = s.Cursor();
      s.WriteText(" ");
      s.MoveCursor(at.row, at.col);
    }
  };
  for (;;) {
    KeyEvent key = kit.keyboard.Wait();
    if (key.ch == 13) break;
    if (key.ch == 8) {
      if (!text.empty()) {
        text.pop_back();
        erase(1);
      }
      continue;
    }
    if (key.ch == 27) {
      erase(text.size());
      text.clear();
      if (esc == EscAction::kAbandon) return std::nullopt;
      continue;
    }
    if (key.ch < 32) continue;  // extended keys and other control codes do not edit the line
    if (text.size() >= maximum) {
      PlayErrorTune(kit);
      continue;
    }
    text += static_cast<char>(key.ch);
    s.WriteText(masked ? std::string("*") : std::string(1, static_cast<char>(key.ch)));
  }
  s.WriteLine("");
  return text;
}

}  // namespace

std::string ReadLine(Kit& kit, std::string_view prompt, bool masked) {
  return *EditLine(kit, prompt, masked, EscAction::kClearLine, std::string::npos);
}

std::optional<std::string> ReadLineOrEsc(Kit& kit, std::string_view prompt) {
  return EditLine(kit, prompt, false, EscAction::kAbandon, std::string::npos);
}

std::optional<std::string> ReadSecret(Kit& kit, std::string_view prompt, std::size_t maximum) {
  return EditLine(kit, prompt, true, EscAction::kAbandon, maximum);
}

void PlayErrorTune(Kit& kit) { kit.sound.Play("MB L40 o4 ABAB"); }

void CheckLength(Kit& kit, int row, int col, std::string_view text, int maximum) {
  kit.tooLong = false;
  if (static_cast<int>(text.size()) <= maximum) return;
  kit.tooLong = true;
  PlayErrorTune(kit);
  DrawBox(kit, 16, 6, 18, 66, kLightMagenta, kBlack, kBlack, " E R R O R : ");
  PutCentred(kit, 17, 6, 66, kLightRed, kBlack,
             " Characters EXCEED maximum !  Press any key to continue.");
  GetKey(kit);
  Screen& s = kit.screen;
  s.SetColour(kLightCyan, kBlue);
  std::string blanks(76, ' ');
  for (int r = 16; r <= 18; ++r) {
    s.MoveCursor(r, 2);
    s.WriteText(blanks);
  }
  s.MoveCursor(row, col);
  s.WriteText(std::string(static_cast<std::size_t>(std::max(76 - col, 0)), ' '));
}

}  // namespace bravello
