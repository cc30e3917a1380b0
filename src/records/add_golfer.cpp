/*
 * Runs the dialog that adds a golfer: AddGolfer repeats AddOnce until a pass ends in a saved
 * record, and a new pass begins again at the first screen. A pass fills the caller's record as the
 * screen fills, then Save appends it, journals it and refreshes the index. The typed password
 * travels in m.currentPassword, which Save reads again at the end. It is tested when typed and
 * once more by the append, because another terminal can take it in between. Giving up leaves
 * through ReturnToMainMenu, not through a return value.
 */
#include "records/add_golfer.h"

#include <algorithm>
#include <string>

#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "frame/club_watch.h"
#include "frame/frame.h"
#include "frame/golfers.h"
#include "frame/journal_log.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "platform/errors.h"
#include "records/field_prompt.h"
#include "records/score_lists.h"

namespace bravello {

namespace {

// Where the add screens of the manager and of the player differ.
struct AddLayout {
  std::string_view intro2;  // the introduction's second line
  int noticeRight;          // the notice box's right column
  FieldPrompt password;
  FieldPrompt lastName;
  FieldPrompt firstName;
  bool cardCountsRemoved;  // card numbers go on after the golfers that purges removed
  std::string_view cardText;
  BoxPlace confirmBox;
  CentredText confirm1;             // the confirmation's first line
  int confirm2Left, confirm2Right;  // its second line, on row 19
  int starLeft, starRight;          // the "*Y" over it
  // Column on row 19 where the cursor waits for the answer and where Confirmed writes it back.
  int answerCol;
};

// Wording and positions differ by audience, but the maximum lengths are the same in both: 8 for
// the password, 18 for the last name, 12 for the first. AddOnce echoes each entry at a fixed place
// one column right of its field, for example column 10 for a field at {8, 9}, so moving a field
// here means moving its echo there.
constexpr ForAudience<AddLayout> kAddLayouts{
    .manager =
        {
            .intro2 = " to establish a record for your golfer's database.     ",
            .noticeRight = 58,
            .password = {.help = help::kPassword,
                         .box = {6, 6, 9, 38},
                         .prompt = {7, 7, 37, " Please Enter User Password"},
                         .field = {8, 9},
                         .maximum = 8},
            .lastName = {.help = help::kLastName,
                         .box = {7, 6, 10, 39},
                         .prompt = {8, 7, 38, " Please Enter User Last Name"},
                         .field = {9, 9},
                         .maximum = 18},
            .firstName = {.help = help::kFirstName,
                          .box = {7, 41, 10, 75},
                          .prompt = {8, 42, 74, " Please Enter User First Name"},
                          .field = {9, 43},
                          .maximum = 12},
            .cardCountsRemoved = true,
            .cardText = " The Card Number user has been ",
            .confirmBox = {17, 12, 20, 56},
            .confirm1 = {18, 13, 56, " Is the information you have just entered"},
            .confirm2Left = 13,
            .confirm2Right = 55,
            .starLeft = 44,
            .starRight = 47,
            .answerCol = 53,
        },
    .player =
        {
            .intro2 = " to establish a record for you in our golfers database.",
            .noticeRight = 52,
            .password = {.help = help::kPassword,
                         .box = {6, 7, 9, 35},
                         .prompt = {7, 7, 35, " Please Enter A Password"},
                         .field = {8, 9},
                         .maximum = 8},
            .lastName = {.help = help::kLastName,
                         .box = {7, 6, 10, 38},
                         .prompt = {8, 6, 38, " Please Enter Your Last Name"},
                         .field = {9, 9},
                         .maximum = 18},
            .firstName = {.help = help::kFirstName,
                          .box = {7, 41, 10, 74},
                          .prompt = {8, 41, 74, " Please Enter Your First Name"},
                          .field = {9, 43},
                          .maximum = 12},
            .cardCountsRemoved = false,
            .cardText = " The Card Number you have been ",
            .confirmBox = {17, 7, 20, 54},
            .confirm1 = {18, 8, 54, " Is the information you have just entered "},
            .confirm2Left = 8,
            .confirm2Right = 50,
            .starLeft = 39,
            .starRight = 42,
            .answerCol = 50,
        },
};

void FirstScreen(Module& m, const AddLayout& l) {
  Kit& kit = m.kit;
  DrawHeader(kit, bar::kAdd, "A D D   N E W   R E C O R D S");
  DrawBox(kit, 10, 10, 13, 68, kYellow, kGreen, kBlack, "");
  PutCentred(kit, 11, 10, 68, kLightGreen, kGreen,
             " The information you are about to provide will be used ");
  PutCentred(kit, 12, 10, 68, kLightGreen, kGreen, l.intro2);
  DrawBox(kit, 16, 16, 18, l.noticeRight, kYellow, kGreen, kBlack, " Notice: ");
  // The text comes from the settings and must fit the box, which is six columns narrower for the
  // player (52 against 58); a centred text that does not fit is not shown.
  PutCentred(kit, 17, 16, l.noticeRight, kBrightWhite, kGreen, m.settings.noticeText);
}

// Waits for A; Esc or Q gives up.
void WaitForAdd(Kit& kit) {
  // Keys other than A, Esc and Q are ignored. ReturnToMainMenu does not come back, so the loop
  // goes round only for ignored keys.
  for (;;) {
    GetKey(kit);
    if (kit.lastKey == "A") return;
    if (IsEscOrQ(kit)) ReturnToMainMenu();
  }
}

void PrintAt(Kit& kit, int row, int col, const std::string& text) {
  kit.screen.MoveCursor(row, col);
  kit.screen.WriteText(text);
}

// The next card number, counted from the records in the file. With 120 records and 5 removed, the
// manager's layout gives 120 + 1 + 5 = 126 and the player's gives 121. The limit of 32767 is the
// largest value the record's 16-bit field holds, so the cast in AddOnce cannot change the number.
int CardNumber(const Module& m, const AddLayout& l) {
  int card = m.recordCount + 1;
  if (l.cardCountsRemoved) card += m.removedCount;
  return std::min(card, 32767);
}

// True for Y or Enter.
bool Confirmed(Kit& kit, const AddLayout& l) {
  DrawBox(kit, l.confirmBox, kYellow, kBlue, kBlack, " N o t e : ");
  PutCentred(kit, l.confirm1, kLightGreen, kBlue);
  PutCentred(kit, 19, l.confirm2Left, l.confirm2Right, kLightGreen, kBlue,
             " accurate, true, and correct (*Y or N) ");
  // Written after the whole line, since it brightens two characters of it; drawn earlier, it would
  // be overwritten.
  PutCentred(kit, 19, l.starLeft, l.starRight, kBrightWhite, kBlue, "*Y");
  kit.screen.MoveCursor(19, l.answerCol);
  // Whatever is not N becomes Y, and the result is written to the screen so that the user sees
  // which answer was taken.
  const std::string answer = InputYesNo(kit) == "N" ? "N" : "Y";
  PrintAt(kit, 19, l.answerCol, answer);
  return answer == "Y";
}

// False when another terminal gave a golfer the password meanwhile: nothing is added, and the
// dialog starts over as after a password in use.
bool Save(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  kit.keyboard.Pause(1);
  DrawFrame(kit);
  StoreScoreLists(m, r);
  r.handicap = 0.0F;
  r.totalScores = 0;
  // Takes the password from m.currentPassword, not from the record, whose field has held the plain
  // text since AddOnce.
  StorePassword(r, m.currentPassword);
  if (!AppendNewGolfer(m, r)) {
    ShowMessage(kit, msg::kEnterProperPassword);
    return false;
  }
  // Journalled only once the append has succeeded, so a refused golfer leaves no entry.
  Journal(m, ArrivalEntry(JournalEvent::kAdd, r));
  DrawBox(kit, 11, 13, 15, 65, kYellow, kGreen, kBlack, " Note: ");
  PutCentred(kit, 12, 13, 65, kLightGreen, kGreen,
             " The information you have just provided has been");
  PutCentred(kit, 13, 13, 65, kLightGreen, kGreen,
             " entered into the golfers database for future use.");
  PutCentred(kit, 14, 13, 65, kBrightWhite, kGreen, " Press any key to continue. ");
  kit.screen.SetColour(kLightCyan, kBlue);
  GetKey(kit);
  // The index is sorted and rebuilt only after the key press, and only when a record was added.
  SortIndex(m);
  BuildIndex(m);
  return true;
}

// One pass of the dialog; false when it must start over.
bool AddOnce(Module& m, GolferRecord& r, const AddLayout& l) {
  Kit& kit = m.kit;
  FirstScreen(m, l);
  WaitForAdd(kit);
  DrawFrame(kit);

  const bool masked = !m.profile.showsPasswords;
  // Kept in the module, not in a local, because the later steps and Save work from it.
  m.currentPassword = AskField(kit, l.password, [&] { return InputText(kit, masked); });
  if (m.currentPassword.empty()) {
    ShowMessage(kit, msg::kEnterProperPassword);
    ReturnToMainMenu();
  }
  FollowGolferFile(m);  // the passwords the golfers have now
  if (PasswordInUse(m, m.currentPassword)) {
    ShowMessage(kit, msg::kEnterProperPassword);
    return false;
  }
  // Clears what an earlier pass left, such as a last name typed before an empty first name. Until
  // this point the caller's record is untouched; after it, a pass that fails leaves the record
  // partly filled.
  r = GolferRecord{};
  r.password.Set(m.currentPassword);  // plain until the record is written
  // Where passwords are hidden, eleven blanks are written in place of the text.
  PrintAt(kit, 8, 10, m.profile.showsPasswords ? r.password.Text() : std::string(11, ' '));

  const std::string last = AskField(kit, l.lastName, [&] { return InputLetters(kit); });
  if (last.empty()) {
    ShowMessage(kit, msg::kEnterCorrectInformation);
    return false;
  }
  r.lastName.Set(last);
  // Shown from the record, not from the typed string, so the screen gives what the field actually
  // holds.
  PrintAt(kit, 9, 10, r.lastName.Text());

  DrawBox(kit, 12, 5, 14, 39, kYellow, kGreen, kBlack, "");
  PutCentred(kit, 13, 5, 29, kLightGreen, kGreen, " Date of Record -> ");
  // Today's date is filled in without asking; the dialog offers no way to alter it.
  r.startDate.Set(DateText(kit));
  PrintAt(kit, 13, 27, r.startDate.Text());

  const std::string first = AskField(kit, l.firstName, [&] { return InputLetters(kit); });
  if (first.empty()) {
    ShowMessage(kit, msg::kEnterCorrectInformation);
    return false;
  }
  r.firstName.Set(first);
  PrintAt(kit, 9, 44, r.firstName.Text());

  r.cardNumber = static_cast<std::int16_t>(CardNumber(m, l));
  DrawBox(kit, 16, 7, 20, 74, kBlue, kBlue, kBlue, "");
  DrawBox(kit, 12, 42, 15, 75, kYellow, kGreen, kBlack, "");
  PutCentred(kit, 13, 42, 75, kLightGreen, kGreen, l.cardText);
  PutCentred(kit, 14, 42, 62, kLightGreen, kGreen, " assigned is -> ");
  PrintAt(kit, 14, 63, NumberText(r.cardNumber));
  kit.keyboard.Pause(1);

  r.addMark = 'A';
  r.spareWord = 0;
  r.deleteMark = ' ';
  // These lists belong to the module and may still hold another golfer's scores. Save hands them
  // to StoreScoreLists, so they must be zero for a new golfer.
  m.scoreList.fill(0);
  m.ratingList.fill(0.0F);

  // An N drops the whole entry: the next pass asks for the password and both names again.
  if (!Confirmed(kit, l)) return false;
  return Save(m, r);
}

}  // namespace

void AddGolfer(Module& m, GolferRecord& record) {
  // A file that holds all the records the system keeps takes no more: refused before the
  // user types anything, with the error the append itself would give.
  if (GolferFileFull(m)) throw RunTimeError{err::kBadRecordNumber, "the golfer file is full"};
  const AddLayout& layout = kAddLayouts[m.profile.audience];
  // The body is empty because AddOnce does all the work; false means the dialog starts over with
  // the same layout.
  while (!AddOnce(m, record, layout)) {
  }
}

}  // namespace bravello
