/*
 * Prepares the golfer data and then runs the top menu of the player's module as an endless loop of
 * drawing, reading a key and acting on it. Interrupted work is settled first, so that the course
 * table and the index are built from settled files.
 */
#include "player/main_menu.h"

#include "data/settings_edit.h"
#include "frame/club_hold.h"
#include "frame/courses.h"
#include "frame/frame.h"
#include "frame/golfers.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "player/players_menu.h"
#include "records/add_golfer.h"

namespace bravello {

namespace {

// The three lines of the Program Design box, as in the manager's module.
constexpr std::string_view kCredits[] = {" Handicap Records for ", " The Bravello Club ",
                                         " by its Own Developers "};

void DrawMainMenu(Module& m) {
  Kit& kit = m.kit;
  DrawHeader(kit, bar::kPlayersMain, "M A I N   M E N U");
  DrawBox(kit, 6, 4, 8, 40, kBrightWhite, kWhite, kBlack, " Welcome To: ");
  PutCentred(kit, 7, 5, 39, kLightGreen, kWhite, m.settings.clubName);
  DrawBox(kit, 11, 4, 13, 40, kBrightWhite, kWhite, kBlack, " Location: ");
  PutCentred(kit, 12, 5, 39, kLightCyan, kWhite, m.settings.clubLocation);
  DrawBox(kit, 7, 45, 11, 73, kLightCyan, kWhite, kBlack, " Program Design: ");
  PutCentred(kit, 8, 46, 72, kBlue, kWhite, kCredits[0]);
  PutCentred(kit, 9, 46, 72, kBrightWhite, kWhite, kCredits[1]);
  PutCentred(kit, 10, 46, 72, kLightGreen, kWhite, kCredits[2]);
  DrawBox(kit, 18, 22, 21, 58, Blinking(kBrightWhite), kRed, kBlack, " CAUTION: ");
  PutCentred(kit, 19, 22, 58, kLightMagenta, kRed, " For  EMERGENCY  SHUTDOWN  . . .");
  PutCentred(kit, 20, 22, 58, kLightMagenta, kRed, " Press the  <F2>  Function Key.");
  // Drawn after the full line, so that only these two characters of it change to blinking yellow.
  PutCentred(kit, 20, 37, 40, Blinking(kYellow), kRed, "F2");
}

}  // namespace

void PlayerMainMenu(Module& m) {
  Kit& kit = m.kit;
  // A restore or a purge cut off in another program is settled before the golfer file is opened
  // again.
  SettleInterruptedWork(m);
  {
    // The inner block ends the hold's life once both builds are done, so it does not last while
    // the menu waits for a key.
    OperationHold reading = EnterOperationOrLeave(m);
    BuildCourseTable(m);
    BuildIndex(m);
  }
  for (;;) {
    ArmMainMenuTraps(m);
    DrawMainMenu(m);
    GetKey(kit);
    if (IsEscOrQ(kit)) StartProgram(m, ExitProgram(m.settings));
    if (kit.lastKey == "N") {
      // The hold lives only as long as this if statement and is gone before the player's menu
      // opens. Without a hold the menu is drawn again and no golfer is added.
      if (std::optional<OperationHold> adding = EnterOperation(m)) {
        AddGolfer(m, m.recordBuffer);
      } else {
        continue;
      }
      // This call never returns, so a finished registration does not run on into the error tune
      // below.
      PlayersMenu(m);
    }
    if (kit.lastKey == "R") PlayersMenu(m);
    PlayErrorTune(kit);
    ShowMessage(kit, msg::kImproperSelection);
  }
}

}  // namespace bravello
