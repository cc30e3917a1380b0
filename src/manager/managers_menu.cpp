/*
 * Turns a key of the manager's menu into one record operation or the start of another program.
 * Adding, browsing, changing, correcting and viewing run under a hold from EnterOperation, while
 * the purge is called before one is taken. They all share the module's one record buffer. A
 * finished operation returns to the caller; a wrong key, a hold not granted or a lack of records
 * leads to a fresh menu instead.
 */
#include "manager/managers_menu.h"

#include <string>

#include "data/program_names.h"
#include "frame/club_hold.h"
#include "frame/club_watch.h"
#include "frame/frame.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "manager/correct_scores.h"
#include "manager/mark_record.h"
#include "manager/purge.h"
#include "records/add_golfer.h"
#include "records/browse.h"
#include "records/change_golfer.h"

namespace bravello {

namespace {

void DrawManagersMenu(Module& m) {
  Kit& kit = m.kit;
  DrawHeader(kit, bar::kManagersMenu, "M A N A G E R ' S    M E N U");
  DrawBox(kit, 10, 10, 15, 70, kYellow, kWhite, kBlack, " Choice Help: ");
  PutCentred(kit, 11, 11, 69, kLightGreen, kWhite,
             " A - Add golfers             B - Browse golf records     ");
  PutCentred(kit, 12, 11, 69, kLightGreen, kWhite,
             " C - Change records          R - Correct scores/ratings  ");
  PutCentred(kit, 13, 11, 69, kLightGreen, kWhite,
             " V - View golfer's records   D - Delete marked records   ");
  PutCentred(kit, 14, 11, 69, kLightGreen, kWhite,
             " P - Print cards / list      S - Change default settings ");
  DrawBox(kit, 19, 11, 21, 68, kYellow, kMagenta, kBlack, "");
  const std::string count = "    ";  // columns 33-36, where the count goes
  // The singular text is one character shorter on either side of the count (20 and 29 against 21
  // and 30), so centring leaves the gap in the same columns for both.
  PutCentred(kit, 20, 12, 68, kLightGreen, kMagenta,
             m.recordCount == 1
                 ? " There is currently " + count + " record in the GOLF.DAT file."
                 : " There are currently " + count + " records in the GOLF.DAT file.");
  WriteAt(kit, 20, 33, kLightGreen, kMagenta, FormatMask("**##", m.recordCount));
}

// MarkRecord takes its choice from kit.lastKey, so it has to run before another key is read.
BrowseHooks ManagersBrowseHooks() { return BrowseHooks{MarkRecord, CorrectScores}; }

}  // namespace

void ManagersMenu(Module& m) {
  Kit& kit = m.kit;
  GolferRecord& record = m.recordBuffer;
  for (;;) {
    FollowWhenFree(m);  // the count of golfers as the other programs left it
    DrawManagersMenu(m);
    GetKey(kit);
    if (IsEscOrQ(kit)) return;
    // Copied because the operations read keys of their own, which must not match one of the later
    // tests.
    const std::string key = kit.lastKey;
    if (key == "D") return PurgeMarked(m, record);  // a whole-file operation of its own
    if (key == "P") StartProgram(m, program::kNubrik);
    if (key == "S") StartProgram(m, program::kVeskal);
    const bool needsRecords = key == "B" || key == "C" || key == "R" || key == "V";
    if (!needsRecords && key != "A") {
      ShowMessage(kit, msg::kImproperSelection);
      continue;
    }
    // The change, the correction and the view start at a password prompt; the add and the
    // browse use the files at once.
    const bool prompt = key == "C" || key == "R" || key == "V";
    // Lives until this pass of the loop ends, and so spans the whole operation called below.
    std::optional<OperationHold> operation =
        EnterOperation(m, prompt ? OperationStart::kAfterPrompt : OperationStart::kAtOnce);
    if (!operation) continue;
    if (key == "A") return AddGolfer(m, record);
    // Tested after the add has branched off, since adding must also work on an empty file.
    if (m.recordCount == 0) {
      ShowMessage(kit, msg::kNoRecords);
      continue;
    }
    if (key == "B") BrowseRecords(m, record, ManagersBrowseHooks());
    if (key == "C") ChangeGolfer(m, record);
    if (key == "R") CorrectScores(m, record);
    if (key == "V") ViewForMarking(m, record);
    return;
  }
}

}  // namespace bravello
