#include "manager/main_menu.h"

#include "data/program_names.h"
#include "data/purge_files.h"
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
  DrawHeader(kit, 0, "M A I N   M E N U", " ontinue   layer Module  Cou se Module");
  DrawBox(kit, 8, 10, 11, 32, 15, 7, 0, " Welcome To: ");
  PutCentred(kit, 9, 11, 32, 10, 7, " The BRAVELLO ");
  PutCentred(kit, 10, 11, 32, 14, 7, " Manager's Module ");
  DrawBox(kit, 7, 40, 11, 68, 11, 7, 0, " Program Design: ");
  PutCentred(kit, 8, 41, 67, 1, 7, " Handicap Records for ");
  PutCentred(kit, 9, 41, 67, 15, 7, " The Bravello Club ");
  PutCentred(kit, 10, 41, 67, 10, 7, " by its Own Developers ");
  DrawBox(kit, 18, 22, 21, 58, 31, 4, 0, " CAUTION: ");
  PutCentred(kit, 19, 22, 58, 13, 4, " For  EMERGENCY  SHUTDOWN  . . .");
  PutCentred(kit, 20, 22, 58, 13, 4, " Press the  <F2>  Function Key.");
  WriteAt(kit, 20, 37, 30, 4, "F2");
}

}  // namespace

void ManagerMainMenu(Module& m) {
  Kit& kit = m.kit;
  // A purge that a file error cut off between its renames is settled before the golfer file
  // is opened again.
  RecoverInterruptedPurge(m.files());
  BuildCourseTable(m);
  BuildIndex(m);
  for (;;) {
    ArmMainMenuTraps(m);
    DrawMainMenu(kit);
    GetKey(kit);
    if (IsEscOrQ(kit)) continue;
    if (kit.lastKey == "P") StartProgram(m, program::kPelwin);
    if (kit.lastKey == "R") StartProgram(m, program::kTalben);
    if (kit.lastKey == "C") {
      ManagersMenu(m);
    } else {
      ShowMessage(kit, 1);
    }
  }
}

}  // namespace bravello
