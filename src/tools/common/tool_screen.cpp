/*
 * Draws the helper programs' common screen parts and reads their answers through the Kit passed
 * in. Functions share the kit's screen, keyboard and colour state, and AskToolField also reads the
 * kit's tooLong flag, which tells it how CheckLength judged the text. Notes go to one fixed row
 * that each new note clears first, so a refusal or confirmation replaces the one before.
 */
#include "tools/common/tool_screen.h"

#include <optional>

#include "kit/input.h"
#include "kit/kit.h"
#include "kit/messages.h"
#include "kit/screen.h"

namespace bravello {

namespace {

constexpr int kNoteRow = 22;
// The row of the length error box's shadow that CheckLength does not blank.
constexpr int kLengthShadowRow = 19;

std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  // A text of blanks only has no first character, and substr from npos would throw.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string ToolMenuBarWords(std::initializer_list<std::string_view> words) {
  std::string bar;
  for (std::string_view w : words) {
    // The gap is added before an empty word is skipped, so {"Add", "", "Quit"} gives "[A]dd
    // [Q]uit" with four blanks: an empty word widens the gap.
    if (!bar.empty()) bar += "  ";
    if (w.empty()) continue;
    bar += '[';
    bar += w[0];
    bar += ']';
    bar += w.substr(1);
  }
  return bar;
}

void DrawToolHeader(Kit& kit, std::string_view title,
                    std::initializer_list<std::string_view> words) {
  const std::string text = ToolMenuBarWords(words);
  DrawHeader(kit, MenuBar{bar::kNone, text}, title);
}

void DrawFieldBox(Kit& kit, int top, int left, int right, std::string_view title,
                  const std::vector<FieldLine>& fields, int labelWidth) {
  int bottom = top + static_cast<int>(fields.size()) + 1;
  DrawBox(kit, top, left, bottom, right, kBrightWhite, kBlue, kNoShadow, title);
  // With left 2, right 77 and labelWidth 20, values start at column 30 and have 47 columns, up to
  // 76, just short of the border.
  int valueCol = left + 6 + labelWidth + 2;
  int room = right - valueCol;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldLine& f = fields[i];
    int row = top + 1 + static_cast<int>(i);
    if (f.letter != ' ') WriteAt(kit, row, left + 3, kBrightWhite, kBlue, std::string(1, f.letter));
    std::string label(f.label);
    // Pads a short label and cuts a long one, so the colons line up.
    label.resize(static_cast<std::size_t>(labelWidth), ' ');
    WriteAt(kit, row, left + 6, kLightCyan, kBlue, label + ": ");
    // A negative room would turn into a huge length in the cast and let the value run over the
    // border.
    std::string value = f.value.substr(0, static_cast<std::size_t>(std::max(room, 0)));
    WriteAt(kit, row, valueCol, kYellow, kBlue, value);
  }
}

FieldAnswer AskToolField(Kit& kit, int row, int col, std::string_view prompt, int maximum,
                         int helpCode) {
  Screen& s = kit.screen;
  // Each round draws help, prompt and colours again, since the length error box has been on the
  // screen in between.
  for (;;) {
    if (helpCode != help::kNone) ShowHelp(kit, helpCode);
    WriteAt(kit, row, col, kBrightWhite, kBlue, prompt);
    s.SetColour(kYellow, kBlue);
    s.SetCursorVisible(true);
    int fieldCol = col + static_cast<int>(prompt.size());
    std::optional<std::string> typed = ReadLineOrEsc(kit, "");
    if (!typed) return FieldAnswer{.text = "", .typed = false, .escaped = true};
    // The length is judged before trimming, so leading and trailing blanks count towards the
    // maximum.
    CheckLength(kit, row, fieldCol, *typed, maximum);
    if (!kit.tooLong) return FieldAnswer{Trimmed(*typed), !typed->empty()};
    // The length box leaves its shadow's last row; the work area is blank there.
    WriteAt(kit, kLengthShadowRow, 2, kBlack, kBlue, std::string(76, ' '));
  }
}

bool Confirm(Kit& kit, int row, std::string_view question, bool enterMeansNo) {
  const int left = 14;
  const int right = 66;
  DrawBox(kit, row, left, row + 2, right, kYellow, kBrown, kBlack, "");
  const std::string_view choice = enterMeansNo ? " (Y or *N) " : " (*Y or N) ";
  const std::string_view star = enterMeansNo ? "*N" : "*Y";
  std::string text = std::string(question) + std::string(choice);
  PutCentred(kit, row + 1, left + 1, right - 1, kLightGreen, kBrown, text);
  // Repeats the centring to find where the text starts, so it has to agree with PutCentred, or the
  // bright star lands on the wrong characters. A text of 31 characters starts at 15 + (50 - 31) /
  // 2 = 24.
  int start = left + 1 + (right - 1 - (left + 1) - static_cast<int>(text.size())) / 2;
  WriteAt(kit, row + 1, start + static_cast<int>(text.find(star)), kBrightWhite, kBrown,
          std::string(star));
  kit.screen.SetColour(kBrightWhite, kBrown);
  kit.screen.MoveCursor(row + 1, start + static_cast<int>(text.size()));
  kit.screen.SetCursorVisible(true);
  for (;;) {
    const std::string key = UpperKey(kit.keyboard.Wait().Code());
    // Enter gives the starred answer, whereas Esc is no in both forms. Any other key but Y and N
    // sounds the error tune and the wait goes on.
    if (key == keycode::kCr) return !enterMeansNo;
    if (key == keycode::kEsc) return false;
    if (key == "Y" || key == "N") {
      kit.screen.WriteText(key);
      return key == "Y";
    }
    PlayErrorTune(kit);
  }
}

void ShowNote(Kit& kit, std::string_view note) {
  // Blanks the row inside the frame first, so a shorter note leaves nothing of a longer one.
  WriteAt(kit, kNoteRow, 2, kYellow, kBlue, std::string(76, ' '));
  PutCentred(kit, kNoteRow, 2, 77, kYellow, kBlue, note);
}

void Refuse(Kit& kit, std::string_view reason) {
  // The note is drawn before the message box, so the reason is already on its row when the box
  // comes up.
  ShowNote(kit, reason);
  ShowMessageText(kit, reason);
}

void ShowDone(Kit& kit, std::string_view note) {
  ShowNote(kit, note);
  kit.keyboard.Pause(1);
}

}  // namespace bravello
