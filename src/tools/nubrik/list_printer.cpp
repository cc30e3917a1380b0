/*
 * Runs a key-driven menu that reads the golfer file and either sends text to a printer or writes
 * it out as CSV. Each pass draws the menu with the last Outcome, takes one key and, for a valid
 * choice, settles interrupted work and enters an operation hold that lasts until the chosen branch
 * returns. The two print branches ask for a density, turn records into lines and pass them to
 * Print. They fill the Outcome only when Print succeeds; the menu blanks it before calling them,
 * so a cancelled run shows nothing.
 */
#include "tools/nubrik/list_printer.h"

#include <optional>
#include <string>
#include <vector>

#include "data/club_locks.h"
#include "data/member_list.h"
#include "data/settings_edit.h"
#include "frame/club_hold.h"
#include "frame/frame.h"
#include "frame/golfers.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "manager/golfer_password.h"
#include "player/printout.h"
#include "tools/common/tool_frame.h"
#include "tools/common/tool_screen.h"
#include "tools/nubrik/member_printout.h"

namespace bravello {

namespace {

// What the last choice did, shown under the menu until the next one.
struct Outcome {
  std::string line1;
  std::string line2;
};

// Takes rows top to top + 4. On the member list screen the boxes at 5 and 11 end at rows 9 and 15,
// so this one at 17 fills rows 17 to 21.
void DrawCaution(Kit& kit, int top) {
  DrawBox(kit, top, 22, top + 4, 56, kRed, kGreen, kBlack, " CAUTION: ");
  PutCentred(kit, top + 1, 22, 56, kLightRed, kGreen, " A Printer MUST BE CONNECTED ");
  PutCentred(kit, top + 2, 22, 56, kLightRed, kGreen, " to this System and TURNED ON");
  PutCentred(kit, top + 3, 22, 56, kLightRed, kGreen, " to print Golfer's List! ");
}

// A box of three centred lines in the print screens' colours.
void DrawChoiceBox(Kit& kit, int top, int bg, std::string_view head, std::string_view first,
                   std::string_view second) {
  DrawBox(kit, top, 18, top + 4, 62, kRed, bg, kBlack, "");
  PutCentred(kit, top + 1, 18, 62, kLightMagenta, bg, head);
  PutCentred(kit, top + 2, 18, 62, kYellow, bg, first);
  PutCentred(kit, top + 3, 18, 62, kLightGreen, bg, second);
}

void DrawMenu(Kit& kit, const Outcome& last) {
  DrawToolHeader(kit, "C A R D   A N D   L I S T   P R I N T E R", {"List", "Card", "Write CSV"});
  DrawBox(kit, 6, 14, 10, 66, kRed, kBrown, kBlack, "");
  PutCentred(kit, 7, 14, 66, kLightMagenta, kBrown, " Press <L> to print the member list ");
  PutCentred(kit, 8, 14, 66, kYellow, kBrown, " Press <C> to print a golfer's card ");
  PutCentred(kit, 9, 14, 66, kLightGreen, kBrown, " Press <W> to write the member list as CSV ");
  DrawCaution(kit, 12);
  PutCentred(kit, 20, 2, 77, kYellow, kBlue, last.line1);
  std::string where = last.line2;
  // Keeps the end of a long path, where the file name is: three dots and the last 71 characters
  // make 74 again.
  if (where.size() > 74) where = "..." + where.substr(where.size() - 71);
  PutCentred(kit, 21, 2, 77, kBrightWhite, kBlue, where);
}

// Sends the set-up line and the lines to the printer, the screen black meanwhile. False, after
// message 7, when no printer is attached.
bool Print(Module& m, PrintDensity density, const std::vector<std::string>& lines) {
  Kit& kit = m.kit;
  std::unique_ptr<PrinterJob> job = m.machine().OpenPrinter();
  if (!job) {
    ShowMessage(kit, msg::kNoPrinter);
    return false;
  }
  kit.screen.SetColour(kBlack, kBlack);
  kit.screen.ClearScreen();
  m.machine().Present(kit.screen.Page(0), kit.screen.Cursor());
  SendPrintout(*job, density, lines);
  return true;
}

// Loops only after a wrong key. Esc, Q, an empty file and a missing printer all return with the
// outcome as the caller passed it.
void PrintMemberList(Module& m, Outcome& last) {
  Kit& kit = m.kit;
  for (;;) {
    DrawToolHeader(kit, "P R I N T   T H E   M E M B E R   L I S T", {});
    DrawChoiceBox(kit, 5, kBrown,
                  " Member list in NAME order: ", "  Press <E> for elite mode  (12 CPI) ",
                  "  Press <C> for condensed mode  (17 CPI) ");
    DrawChoiceBox(kit, 11, kMagenta,
                  " Member list in CARD NUMBER order: ", "  Press <L> for elite mode  (12 CPI) ",
                  "  Press <N> for condensed mode  (17 CPI) ");
    DrawCaution(kit, 17);
    GetKey(kit);
    if (IsEscOrQ(kit)) return;
    // A reference, not a copy, so the order and density below are worked out before any other call
    // can change the key.
    const std::string& k = kit.lastKey;
    if (k != "E" && k != "C" && k != "L" && k != "N") {
      ShowMessage(kit, msg::kImproperSelection);
      continue;
    }
    // Four keys carry two choices: L, for example, is neither E nor C, so the order is by card,
    // and it is E or L, so the density is elite.
    MemberOrder order = (k == "E" || k == "C") ? MemberOrder::kName : MemberOrder::kCard;
    PrintDensity density = (k == "E" || k == "L") ? PrintDensity::kElite : PrintDensity::kCondensed;
    std::vector<GolferRecord> members = ReadMembers(m.files());
    if (members.empty()) {
      ShowMessage(kit, msg::kNoRecords);
      return;
    }
    SortMembers(members, order);
    std::string club = ReadStoredSettings(m.files()).settings.clubName;
    if (Print(m, density, MemberListLines(members, order, club, DateText(kit)))) {
      last = {" The member list is printed:" + JoinedNumber(static_cast<int>(members.size())) +
                  " golfers. ",
              ""};
    }
    return;
  }
}

// Works in two stages: the first loop asks until a password matches and leaves that golfer in
// m.recordBuffer, the second asks for the density and prints from that buffer.
void PrintCard(Module& m, Outcome& last) {
  Kit& kit = m.kit;
  BuildIndex(m);
  if (m.recordCount == 0) {
    ShowMessage(kit, msg::kNoRecords);
    return;
  }
  for (;;) {
    DrawToolHeader(kit, "P R I N T   A   G O L F E R ' S   C A R D", {});
    std::optional<std::string> password = AskGolferPasswordOrEsc(m);
    // Esc and an empty entry both go back to the menu; only an unknown password asks again.
    if (!password || password->empty()) return;
    if (LookUpPassword(m, *password, m.recordBuffer)) break;
    ShowMessage(kit, msg::kPasswordNotFound);
  }
  // Refers to the module's buffer, so nothing may load another record into it before PrintoutLines
  // has read it.
  const GolferRecord& r = m.recordBuffer;
  const std::string name = r.firstName.Trimmed() + " " + r.lastName.Trimmed();
  for (;;) {
    DrawToolHeader(kit, "Card of " + name, {});
    DrawChoiceBox(kit, 5, kBrown,
                  " To print the golfer's card: ", "  Press <E> for elite mode  (12 CPI) ",
                  "  Press <C> for condensed mode  (17 CPI) ");
    DrawCaution(kit, 17);
    GetKey(kit);
    if (IsEscOrQ(kit)) return;
    if (kit.lastKey != "E" && kit.lastKey != "C") {
      ShowMessage(kit, msg::kImproperSelection);
      continue;
    }
    PrintDensity density = kit.lastKey == "E" ? PrintDensity::kElite : PrintDensity::kCondensed;
    // The card leaves the password out: it is handed to the golfer and may be seen by others.
    if (Print(m, density, PrintoutLines(r, "", DateText(kit), ListKind::kGolfList))) {
      last = {" The card of " + name + " is printed. ", ""};
    }
    return;
  }
}

// Has no check for an empty file: with no members WriteMemberCsv is still called and the menu
// reports 0 golfers. The list is read and sorted before the lock is taken, so the lock covers the
// writing alone.
void WriteCsv(Module& m, Outcome& last) {
  std::vector<GolferRecord> members = ReadMembers(m.files());
  SortMembers(members, MemberOrder::kName);
  std::string where;
  {
    RewriteHeld held(m.locks.get());  // another NUBRIK may write it at the same time
    where = WriteMemberCsv(m.files(), members);
  }
  last = {" The member list (" + std::to_string(members.size()) + " golfers) is written to: ",
          " " + where + " "};
}

}  // namespace

void ListPrinterMenu(Module& m) {
  Kit& kit = m.kit;
  Outcome last;
  for (;;) {
    ArmMainMenuTraps(m);
    DrawMenu(kit, last);
    GetKey(kit);
    // Copied because SettleInterruptedWork and EnterOperation run before the key is compared
    // again.
    const std::string key = kit.lastKey;
    if (IsEscOrQ(kit)) {
      LeaveTool(m);
    } else if (key == "L" || key == "C" || key == "W") {
      // The golfer file as it is: no purge or import meanwhile.
      SettleInterruptedWork(m);
      std::optional<OperationHold> reading = EnterOperation(m);
      // Without a hold no branch runs; the menu is drawn again with its earlier outcome.
      if (!reading) continue;
      if (key == "L") {
        last = {};
        PrintMemberList(m, last);
      } else if (key == "C") {
        last = {};
        PrintCard(m, last);
      } else {
        WriteCsv(m, last);
      }
    } else {
      ShowMessage(kit, msg::kImproperSelection);
    }
  }
}

}  // namespace bravello
