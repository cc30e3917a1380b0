/*
 * Sets or clears the deletion mark of a golfer's record, '*' for marked and a blank for unmarked.
 * MarkRecord acts on the record last found and takes its choice from kit.lastKey. ViewForMarking
 * supplies both: it looks a golfer up by password, shows the record and passes M or U on.
 */
#include "manager/mark_record.h"

#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "frame/club_hold.h"
#include "frame/golfers.h"
#include "frame/journal_log.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "manager/golfer_password.h"
#include "records/record_view.h"

namespace bravello {

void MarkRecord(Module& m, GolferRecord& record) {
  Kit& kit = m.kit;
  const bool unmark = kit.lastKey == "U";
  if (!unmark && kit.lastKey != "M") return;
  // The mark goes on the record as its last save left it, held while it is written.
  RecordHold hold;
  // Taken before the read, so that the copy read is still current when it is written back whole.
  if (!HoldRecord(m, FoundRecordNumber(m), hold)) {
    ShowMessage(kit, msg::kRecordInUse);
    return;
  }
  ReadGolfer(m, FoundRecordNumber(m), record);
  record.deleteMark = unmark ? ' ' : '*';
  WriteFoundRecord(m, record);
  // Comes after the write, so the journal line follows a mark already written.
  Journal(m, GolferEntry(unmark ? JournalEvent::kUnmark : JournalEvent::kMark, record));
  ShowRecord(m, record);
  DrawBox(kit, 18, 18, 20, 62, kBrightWhite, kWhite, kBlack, " Note: ");
  PutCentred(kit, 19, 18, 62, kLightGreen, kWhite,
             unmark ? " Record is now  UNMARKED  from deletion !"
                    : " Record is now  MARKED  for deletion !");
  kit.keyboard.Pause(1);
}

void ViewForMarking(Module& m, GolferRecord& record) {
  Kit& kit = m.kit;
  for (;;) {  // the next golfer
    DrawHeader(kit, bar::kView, "V I E W   G O L F   R E C O R D S");
    if (AskGolferPassword(m).empty()) {
      ShowMessage(kit, msg::kEnterProperPassword);
      return;
    }
    if (!LookUpPassword(m, m.currentPassword, record)) {
      LetGoAtPrompt(m);  // back to the prompt once the message is read
      ShowMessage(kit, msg::kPasswordNotFound);
      continue;
    }
    for (;;) {
      ShowRecord(m, record);
      kit.screen.SetColour(kLightCyan, kBlue);
      GetKey(kit);
      // Leaves both loops, whereas the break after marking leaves only the inner one and asks for
      // the next golfer.
      if (IsEscOrQ(kit)) return;
      if (kit.lastKey == "M" || kit.lastKey == "U") {
        MarkRecord(m, record);
        break;
      }
      // The inner loop then shows the same record again, with no new password asked.
      ShowMessage(kit, msg::kImproperSelection);
    }
  }
}

}  // namespace bravello
