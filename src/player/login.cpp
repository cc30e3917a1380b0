#include "player/login.h"

#include <memory>
#include <string>

#include "frame/club_hold.h"
#include "frame/golfers.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "player/print_record.h"
#include "records/record_view.h"

namespace bravello {

namespace {

// The password prompt; returns the typed password, upper-cased.
std::string AskPassword(Kit& kit) {
  DrawHeader(kit, bar::kView, "V I E W   G O L F   R E C O R D S");
  DrawBox(kit, 6, 7, 9, 35, kYellow, kGreen, kBlack, "");
  PutCentred(kit, 7, 7, 35, kLightGreen, kGreen, " Please Enter A Password");
  kit.screen.MoveCursor(8, 9);
  return UpperKey(ReadLine(kit, " ", /*masked=*/true));
}

}  // namespace

void ViewGolfRecords(Module& m, GolferRecord& record) {
  Kit& kit = m.kit;
  for (;;) {
    LetGoAtPrompt(m);
    m.currentPassword = AskPassword(kit);
    if (m.currentPassword.empty()) {
      ShowMessage(kit, msg::kEnterProperPassword);
      return;
    }
    if (LookUpPassword(m, m.currentPassword, record)) break;
    LetGoAtPrompt(m);  // back to the prompt once the message is read
    ShowMessage(kit, msg::kPasswordNotFound);
  }
  // The record is read: a golfer who walks away from it holds up no whole-file operation (what
  // follows shows or prints the record as read, and writes nothing).
  LetGoAtPrompt(m);
  for (;;) {
    ShowRecord(m, record);
    kit.screen.SetColour(kLightCyan, kBlue);
    GetKey(kit);
    if (IsEscOrQ(kit)) return;
    if (kit.lastKey == "P") {
      std::unique_ptr<PrinterJob> printer = m.machine().OpenPrinter();
      if (printer) {
        PrintGolferRecord(m, record, *printer);
      } else {
        ShowMessage(kit, msg::kNoPrinter);
      }
      return;
    }
    ShowMessage(kit, msg::kImproperSelection);
  }
}

}  // namespace bravello
