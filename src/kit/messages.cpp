/*
 * Turns message and help codes into text and draws it in boxes through the shared kit. ShowMessage
 * looks the text up and passes it to ShowMessageText, which repaints and plays a tune until a key
 * is polled. ShowMessageOver wraps that in a save and restore of page 0, the cursor and the
 * colour. ShowHelp draws once and does not wait for a key. Apart from ShowMessageOver, the boxes
 * leave light cyan on blue as the current colour.
 */
#include "kit/messages.h"

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/screen.h"

namespace bravello {

namespace {

std::string_view MessageText(const Kit& kit, int code) {
  switch (code) {
    case msg::kEnterCorrectInformation: return " You must enter the correct information !";
    case msg::kEnterProperPassword: return " You MUST enter a proper password !";
    case msg::kPasswordNotFound: return kit.profile.passwordNotFound;
    case msg::kManagerOnly: return " Only the Course Manager is allowed this function !";
    case msg::kAreaNotChangeable: return " Changes to this area are not allowed !";
    case msg::kNoRecords: return " There are NO RECORDS in the database !";
    case msg::kNoPrinter: return " There is NO PRINTER connected to your system !";
    case msg::kImproperSelection: return " You have made an improper selection !";
    case msg::kYesOrNo: return " Your input requires a (Y)es or (N)o response !";
    case msg::kEmptyAreaNotChangeable: return kit.profile.emptyAreaChange;
    case msg::kJournalNotWritten: return " The journal ITEM.005 cannot be written !";
    case msg::kRecordInUse: return " That record is in use at another terminal !";
    default: break;
  }
  // An unknown code gives an empty text, so the box shows just its title and the key prompt.
  return "";
}

// The help's lines, each centred on its row between two columns.
std::vector<CentredText> HelpLines(const Kit& kit, int code) {
  // PutCentred draws nothing when a line is longer than right - left, so new text must fit 64
  // places, or 66 between the password columns.
  switch (code) {
    case help::kCourseName:
      return {{17, 8, 72, " Course Name limited to 34 characters!"},
              {18, 8, 72, " Example: Augusta National Golf Course"},
              {19, 8, 72, " <Enter> = The Bravello "}};
    case help::kCourseLocation:
      return {{17, 8, 72, " Course Location limited to 34 characters!"},
              {18, 8, 72, " Example: Augusta, Georgia "},
              {19, 8, 72, " <Enter> = Dunholt, South Carolina "}};
    case help::kCourseRating:
      return {{17, 8, 72, " Course Rating limited to 4 characters!"},
              {18, 8, 72, " Example: 68.8 "},
              {19, 8, 72, " <Enter> = 70 "}};
    case help::kPassword:
      return {{17, 7, 73, " Enter any combination of characters for your special password."},
              {18, 7, 73, " Please remember this - you will not be allowed back into the"},
              {19, 7, 73, " system without a password.  Maximum characters allowed - 8 !"}};
    case help::kLastName:
      return {{17, 8, 72, kit.profile.lastNameHelp},
              {18, 8, 72, " Maximum characters allowed - 18 !"}};
    case help::kFirstName:
      return {{17, 8, 72, kit.profile.firstNameHelp},
              {18, 8, 72, " Maximum characters allowed - 12 !"}};
    // kNone has no case of its own and ends here too, so a caller that wants no help box must not
    // call ShowHelp.
    default: return {{18, 8, 72, " There is no Help available for that function ! "}};
  }
}

}  // namespace

void ShowMessage(Kit& kit, int code) { ShowMessageText(kit, MessageText(kit, code)); }

void ShowMessageText(Kit& kit, std::string_view text) {
  const MessageBoxColours& colours = kit.profile.messageBox;
  const int bg = colours.bg;
  DrawBox(kit, 17, 10, 20, 65, colours.fg, bg, colours.shadow, " E R R O R : ");
  for (;;) {
    // Polled before drawing but tested after it, so the box and the tune come out at least once
    // even when a key is already waiting.
    std::optional<KeyEvent> key = kit.keyboard.Poll();
    // A random colour from light blue to bright white on every pass.
    constexpr int kFirst = kLightBlue;
    constexpr int kColours = kBrightWhite - kFirst + 1;
    // A Random() of 0 gives kFirst and one just below 1 gives kBrightWhite; a full 1 would step
    // past it.
    int c = static_cast<int>(std::floor(kit.machine.Random() * kColours + kFirst));
    // These columns leave 65 - 11 = 54 places, the value of kMessageTextMax.
    PutCentred(kit, 18, 11, 65, c, bg, text);
    PutCentred(kit, 19, 4, 74, c, bg, " Press any key to continue. ");
    kit.sound.Play("MB T240L64o3ABCDEFGo2ABCDEFG");
    if (key) break;
  }
  kit.screen.SetColour(kLightCyan, kBlue);
}

void ShowMessageOver(Kit& kit, int code) {
  Screen& screen = kit.screen;
  // A copy, not a reference: the box is drawn into this same page, so a reference would have
  // nothing left to restore.
  const TextPage page = screen.Page(0);
  const CursorState cursor = screen.Cursor();
  const int fg = screen.Foreground();
  const int bg = screen.Background();
  ShowMessage(kit, code);
  screen.Page(0) = page;
  screen.SetColour(fg, bg);
  screen.MoveCursor(cursor.row, cursor.col);
  screen.SetCursorVisible(cursor.visible);
}

void ShowHelp(Kit& kit, int code) {
  DrawBox(kit, 16, 7, 20, 71, kYellow, kBlue, kBlack, " H E L P : ");
  for (const CentredText& line : HelpLines(kit, code)) PutCentred(kit, line, kLightGreen, kBlue);
  kit.screen.SetColour(kLightCyan, kBlue);
}

}  // namespace bravello
