/*
 * Settles interrupted work, loads the course table and the index, then shows the main menu without
 * end. P and R start other programs through StartProgram, while C calls ManagersMenu and the loop
 * goes on when that returns. Nothing in the loop leaves it.
 */
#include "manager/main_menu.h"

#include "data/program_names.h"
#include "frame/club_hold.h"
#include "frame/courses.h"
#include "frame/frame.h"
#include "frame/golfers.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "manager/managers_menu.h"

namespace bravello {

namespace {

void DrawMainMenu(Kit& kit) {
  DrawHeader(kit, bar::kMainMenu, "M A I N   M E N U");
  DrawBox(kit, 8, 10, 11, 32, kBrightWhite, kWhite, kBlack, " Welcome To: ");
  PutCentred(kit, 9, 11, 32, kLightGreen, kWhite, " The BRAVELLO ");
  PutCentred(kit, 10, 11, 32, kYellow, kWhite, " Manager's Module ");
  DrawBox(kit, 7, 40, 11, 68, kLightCyan, kWhite, kBlack, " Program Design: ");
  PutCentred(kit, 8, 41, 67, kBlue, kWhite, " Handicap Records for ");
  PutCentred(kit, 9, 41, 67, kBrightWhite, kWhite, " The Bravello Club ");
  PutCentred(kit, 10, 41, 67, kLightGreen, kWhite, " by its Own Developers ");
  DrawBox(kit, 18, 22, 21, 58, Blinking(kBrightWhite), kRed, kBlack, " CAUTION: ");
  PutCentred(kit, 19, 22, 58, kLightMagenta, kRed, " For  EMERGENCY  SHUTDOWN  . . .");
  PutCentred(kit, 20, 22, 58, kLightMagenta, kRed, " Press the  <F2>  Function Key.");
  // Written over the F2 of the centred line, so it must come after it; these two letters blink
  // while the rest of the line does not.
  WriteAt(kit, 20, 37, Blinking(kYellow), kRed, "F2");
}

}  // namespace

void ManagerMainMenu(Module& m) {
  Kit& kit = m.kit;
  // A restore or a purge that a file error cut off is settled before the golfer file is opened
  // again.
  SettleInterruptedWork(m);
  {
    // Covers both loads and ends with the block, so this hold is not kept while the menu waits for
    // a key.
    OperationHold reading = EnterOperationOrLeave(m);
    BuildCourseTable(m);
    BuildIndex(m);
  }
  for (;;) {
    ArmMainMenuTraps(m);
    DrawMainMenu(kit);
    GetKey(kit);
    // There is no level above to leave to, so Esc and Q just draw the menu again, without a
    // message.
    if (IsEscOrQ(kit)) continue;
    if (kit.lastKey == "P") StartProgram(m, program::kPelwin);
    if (kit.lastKey == "R") StartProgram(m, program::kTalben);
    if (kit.lastKey == "C") {
      ManagersMenu(m);
    } else {
      ShowMessage(kit, msg::kEnterCorrectInformation);
    }
  }
}

}  // namespace bravello
