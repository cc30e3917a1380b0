#include "player/players_menu.h"

#include <string>

#include "frame/frame.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "player/banner.h"
#include "player/login.h"
#include "records/browse.h"
#include "records/change_golfer.h"

namespace bravello {

namespace {

// The count line: its four blanks stand at columns 33 to 36, where the count is printed.
const std::string kGap = "    ";

void DrawRecordCount(Module& m) {
  Kit& kit = m.kit;
  DrawBox(kit, 19, 11, 21, 68, 14, 5, 0, "");
  const std::string line = m.recordCount == 1
                               ? " There is currently " + kGap + " record in the GOLF.DAT file."
                               : " There are currently " + kGap + " records in the GOLF.DAT file.";
  PutCentred(kit, 20, 12, 68, 10, 5, line);
  WriteAt(kit, 20, 33, 10, 5, FormatMask("**##", m.recordCount));
}

}  // namespace

void PlayersMenu(Module& m) {
  Kit& kit = m.kit;
  for (;;) {
    DrawHeader(kit, 2, "P L A Y E R ' S   M E N U", " iew   hange   rowse");
    DrawRecordCount(m);
    DrawBanner(kit);
    GetKey(kit);
    if (IsEscOrQ(kit)) ReturnToMainMenu();
    const std::string& key = kit.lastKey;
    if (key == "V" || key == "C" || key == "B") {
      if (m.recordCount == 0) {
        ShowMessage(kit, 6);
      } else if (key == "V") {
        ViewGolfRecords(m, m.recordBuffer);
      } else if (key == "C") {
        ChangeGolfer(m, m.recordBuffer);
      } else {
        BrowseRecords(m, m.recordBuffer);
      }
    } else {
      ShowMessage(kit, 8);
    }
  }
}

}  // namespace bravello
