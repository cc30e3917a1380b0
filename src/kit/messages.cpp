#include "kit/messages.h"

#include <cmath>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace bravello {

namespace {

const char* MessageText(const Kit& kit, int code) {
  switch (code) {
    case 1: return " You must enter the correct information !";
    case 2: return " You MUST enter a proper password !";
    case 3:
      return kit.IsManager() ? " Your  PASSWORD  was not found !  Try again !"
                             : " Your  Password  was not found !  Try again !";
    case 4: return " Only the Course Manager is allowed this function !";
    case 5: return " Changes to this area are not allowed !";
    case 6: return " There are NO RECORDS in the database !";
    case 7: return " There is NO PRINTER connected to your system !";
    case 8: return " You have made an improper selection !";
    case 9: return " Your input requires a (Y)es or (N)o response !";
    case 10:
      if (kit.IsManager()) return " Changes to empty areas are not allowed !";
      break;
    default: break;
  }
  return "";
}

struct HelpLine {
  int row;
  int left;
  int right;
  std::string text;
};

std::vector<HelpLine> HelpLines(const Kit& kit, int code) {
  bool manager = kit.IsManager();
  switch (code) {
    case 1:
      return {{17, 8, 72, " Course Name limited to 34 characters!"},
              {18, 8, 72, " Example: Augusta National Golf Course"},
              {19, 8, 72, " <Enter> = The Bravello "}};
    case 2:
      return {{17, 8, 72, " Course Location limited to 34 characters!"},
              {18, 8, 72, " Example: Augusta, Georgia "},
              {19, 8, 72, " <Enter> = Dunholt, South Carolina "}};
    case 3:
      return {{17, 8, 72, " Course Rating limited to 4 characters!"},
              {18, 8, 72, " Example: 68.8 "},
              {19, 8, 72, " <Enter> = 70 "}};
    case 4:
      return {{17, 7, 73, " Enter any combination of characters for your special password."},
              {18, 7, 73, " Please remember this - you will not be allowed back into the"},
              {19, 7, 73, " system without a password.  Maximum characters allowed - 8 !"}};
    case 5:
      return {
          {17, 8, 72,
           manager ? " Please enter correct last name." : " Please enter your proper last name."},
          {18, 8, 72, " Maximum characters allowed - 18 !"}};
    case 6:
      return {{17, 8, 72,
               manager ? " Please enter correct first name or nickname."
                       : " Please enter your full first name or nickname."},
              {18, 8, 72, " Maximum characters allowed - 12 !"}};
    default: return {{18, 8, 72, " There is no Help available for that function ! "}};
  }
}

}  // namespace

void ShowMessage(Kit& kit, int code) {
  bool manager = kit.IsManager();
  int fg = manager ? 12 : 14;
  int bg = manager ? 0 : 4;
  DrawBox(kit, 17, 10, 20, 65, fg, bg, manager ? 6 : 0, " E R R O R : ");
  const char* text = MessageText(kit, code);
  for (;;) {
    std::optional<KeyEvent> key = kit.keyboard.Poll();
    int c = static_cast<int>(std::floor(kit.machine.Random() * 7 + 9));
    PutCentred(kit, 18, 11, 65, c, bg, text);
    PutCentred(kit, 19, 4, 74, c, bg, " Press any key to continue. ");
    kit.sound.Play("MB T240L64o3ABCDEFGo2ABCDEFG");
    if (key) break;
  }
  kit.screen.SetColour(11, 1);
}

void ShowHelp(Kit& kit, int code) {
  DrawBox(kit, 16, 7, 20, 71, 14, 1, 0, " H E L P : ");
  for (const HelpLine& line : HelpLines(kit, code)) {
    PutCentred(kit, line.row, line.left, line.right, 10, 1, line.text);
  }
  kit.screen.SetColour(11, 1);
}

}  // namespace bravello
