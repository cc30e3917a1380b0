#include "player/players_menu.h"

#include <string>

#include "frame/club_hold.h"
#include "frame/club_watch.h"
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
  DrawBox(kit, 19, 11, 21, 68, kYellow, kMagenta, kBlack, "");
  const std::string line = m.recordCount == 1
                               ? " There is currently " + kGap + " record in the GOLF.DAT file."
                               : " There are currently " + kGap + " records in the GOLF.DAT file.";
  PutCentred(kit, 20, 12, 68, kLightGreen, kMagenta, line);
  WriteAt(kit, 20, 33, kLightGreen, kMagenta, FormatMask("**##", m.recordCount));
}

}  // namespace

void PlayersMenu(Module& m) {
  Kit& kit = m.kit;
  for (;;) {
    FollowWhenFree(m);  // the count of golfers as the other programs left it
    DrawHeader(kit, bar::kPlayersMenu, "P L A Y E R ' S   M E N U");
    DrawRecordCount(m);
    DrawBanner(kit);
    GetKey(kit);
    if (IsEscOrQ(kit)) ReturnToMainMenu();
    const std::string& key = kit.lastKey;
    if (key == "V" || key == "C" || key == "B") {
      // The view and the change start at a password prompt; the browse reads at once.
      std::optional<OperationHold> operation =
          EnterOperation(m, key == "B" ? OperationStart::kAtOnce : OperationStart::kAfterPrompt);
      if (!operation) continue;
      if (m.recordCount == 0) {
        ShowMessage(kit, msg::kNoRecords);
      } else if (key == "V") {
        ViewGolfRecords(m, m.recordBuffer);
      } else if (key == "C") {
        ChangeGolfer(m, m.recordBuffer);
      } else {
        BrowseRecords(m, m.recordBuffer);
      }
    } else {
      ShowMessage(kit, msg::kImproperSelection);
    }
  }
}

}  // namespace bravello
