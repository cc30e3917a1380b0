/*
 * Lets the golfer choose one of four printouts and sends it to a printer the caller has already
 * opened. The key goes through PrintChoiceForKey, whose answer fixes both the list and the
 * density; PrintoutLines then builds the text and SendPrintout delivers it.
 */
#include "player/print_record.h"

#include <string>

#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "player/printout.h"

namespace bravello {

namespace {

void DrawPrintScreen(Kit& kit, const GolferRecord& r) {
  DrawHeader(kit, bar::kPrint, "Record of " + r.firstName.Trimmed() + " " + r.lastName.Trimmed());
  DrawBox(kit, 5, 18, 9, 62, kRed, kBrown, kBlack, "");
  PutCentred(kit, 6, 18, 62, kLightMagenta, kBrown, " To print the golf list: ");
  PutCentred(kit, 7, 18, 62, kYellow, kBrown, "  Press <E> for elite mode  (12 CPI) ");
  PutCentred(kit, 8, 18, 62, kLightGreen, kBrown, "  Press <C> for condensed mode  (17 CPI) ");
  DrawBox(kit, 11, 18, 15, 62, kRed, kMagenta, kBlack, "");
  PutCentred(kit, 12, 18, 62, kLightMagenta, kMagenta,
             " To print the golf list WITHOUT passwords: ");
  PutCentred(kit, 13, 18, 62, kYellow, kMagenta, "  Press <L> for elite mode  (12 CPI) ");
  PutCentred(kit, 14, 18, 62, kLightGreen, kMagenta, "  Press <N> for condensed mode  (17 CPI) ");
  DrawBox(kit, 17, 22, 21, 56, kRed, kGreen, kBlack, " CAUTION: ");
  PutCentred(kit, 18, 22, 56, kLightRed, kGreen, " A Printer MUST BE CONNECTED ");
  PutCentred(kit, 19, 22, 56, kLightRed, kGreen, " to this System and TURNED ON");
  PutCentred(kit, 20, 22, 56, kLightRed, kGreen, " to print Golfer's List! ");
}

}  // namespace

// The printer is only borrowed: ViewGolfRecords owns the job and destroys it after this returns,
// also when Esc or Q leaves before anything was sent.
void PrintGolferRecord(Module& m, const GolferRecord& record, PrinterJob& printer) {
  Kit& kit = m.kit;
  // Empty until a key matches, and the loop ends only when it is filled, so the uses of choice
  // after the loop always find a value.
  std::optional<PrintChoice> choice;
  while (!choice) {
    DrawPrintScreen(kit, record);
    kit.screen.SetColour(kLightCyan, kBlue);
    GetKey(kit);
    if (IsEscOrQ(kit)) return;
    choice = PrintChoiceForKey(kit.lastKey);
    if (!choice) ShowMessage(kit, msg::kImproperSelection);
  }
  kit.screen.SetColour(kBlack, kBlack);
  kit.screen.ClearScreen();
  // The screen stays black while the job is sent.
  m.machine().Present(kit.screen.Page(0), kit.screen.Cursor());
  const std::string today = DateText(kit);
  // The password comes from the module, where the login left it as typed and upper-cased, not from
  // the record. PrintoutLines drops it for a list without passwords.
  SendPrintout(printer, choice->density,
               PrintoutLines(record, m.currentPassword, today, choice->list));
}

}  // namespace bravello
