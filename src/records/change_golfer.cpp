#include "records/change_golfer.h"

#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "frame/club_watch.h"
#include "frame/golfers.h"
#include "frame/module.h"
#include "frame/profile.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "records/field_prompt.h"
#include "records/record_view.h"
#include "records/save_record.h"
#include "records/scores.h"

namespace bravello {

namespace {

constexpr const char* kTitle = "C H A N G E   R E C O R D S";

// Where the change dialogs of the manager and of the player differ.
struct ChangeLayout {
  BoxPlace passwordBox;  // the golfer's password
  CentredText passwordPrompt;
  BoxPlace choiceBox;         // the selection, with its note of what stays as it is
  CentredText choiceNote[2];  // "" for no line
  FieldPrompt newPassword;
  FieldPrompt lastName;
  FieldPrompt firstName;
  bool changesDate;  // D changes the start date
};

constexpr ForAudience<ChangeLayout> kChangeLayouts{
    .manager =
        {
            .passwordBox = {6, 7, 9, 39},
            .passwordPrompt = {7, 8, 38, " Please Enter User Password"},
            .choiceBox = {13, 15, 17, 61},
            .choiceNote = {{16, 14, 64, " Date & Total Scores cannot be changed ! "}},
            .newPassword = {.help = help::kPassword,
                            .box = {6, 7, 9, 40},
                            .prompt = {7, 8, 39, " Please Enter A New Password"},
                            .field = {8, 9},
                            .maximum = 8},
            .lastName = {.help = help::kLastName,
                         .box = {7, 6, 10, 40},
                         .prompt = {8, 7, 39, " Please Enter A New Last Name"},
                         .field = {9, 9},
                         .maximum = 18},
            .firstName = {.help = help::kFirstName,
                          .box = {8, 28, 11, 63},
                          .prompt = {9, 29, 62, " Please Enter A New First Name"},
                          .field = {10, 30},
                          .maximum = 12},
            .changesDate = true,
        },
    .player =
        {
            .passwordBox = {6, 7, 9, 35},
            .passwordPrompt = {7, 7, 35, " Please Enter A Password"},
            .choiceBox = {13, 15, 18, 61},
            .choiceNote = {{16, 14, 64, " Date, Card Number & Total Scores "},
                           {17, 16, 64, " cannot be changed ! "}},
            .newPassword = {.help = help::kPassword,
                            .box = {6, 7, 9, 39},
                            .prompt = {7, 7, 39, " Please Enter A New Password"},
                            .field = {8, 9},
                            .maximum = 8},
            .lastName = {.help = help::kLastName,
                         .box = {7, 6, 10, 38},
                         .prompt = {8, 6, 38, " Please Enter A New Last Name"},
                         .field = {9, 9},
                         .maximum = 18},
            .firstName = {.help = help::kFirstName,
                          .box = {8, 28, 11, 62},
                          .prompt = {9, 28, 62, " Please Enter A New First Name"},
                          .field = {10, 30},
                          .maximum = 12},
            .changesDate = false,
        },
};

const ChangeLayout& Layout(const Module& m) { return kChangeLayouts[m.profile.audience]; }

enum class Outcome { kSelect, kRestart, kDone };

// The golfer's password: found (the record held, read and shown), not found or in use at
// another terminal (start over) or empty (end).
enum class Login { kFound, kRestart, kEnd };
Login AskGolfer(Module& m, GolferRecord& r, RecordHold& hold) {
  Kit& kit = m.kit;
  const ChangeLayout& l = Layout(m);
  DrawHeader(kit, bar::kChange, kTitle);
  DrawBox(kit, l.passwordBox, kYellow, kGreen, kBlack, "");
  PutCentred(kit, l.passwordPrompt, kLightGreen, kGreen);
  kit.screen.MoveCursor(8, 9);
  LetGoAtPrompt(m);
  m.currentPassword = UpperKey(ReadLine(kit, " ", /*masked=*/!m.profile.showsPasswords));
  if (m.currentPassword.empty()) {
    ShowMessage(kit, msg::kEnterProperPassword);
    return Login::kEnd;
  }
  const Found found = LookUpToChange(m, m.currentPassword, r, hold);
  if (found != Found::kFound) LetGoAtPrompt(m);  // back to the prompt once the message is read
  switch (found) {
    case Found::kFound: break;
    case Found::kNotFound: ShowMessage(kit, msg::kPasswordNotFound); return Login::kRestart;
    case Found::kInUse: ShowMessage(kit, msg::kRecordInUse); return Login::kRestart;
  }
  ShowRecord(m, r);
  kit.screen.CopyPage(0, 4);
  kit.keyboard.Pause(1);
  return Login::kFound;
}

// The selection box; returns the choice, upper-cased.
std::string AskChoice(Module& m) {
  Kit& kit = m.kit;
  const ChangeLayout& l = Layout(m);
  DrawBox(kit, l.choiceBox, kYellow, kGreen, kBlack, " Note: ");
  for (const CentredText& line : l.choiceNote) {
    if (!line.text.empty()) PutCentred(kit, line, kRed, kGreen);
  }
  PutCentred(kit, 15, 15, 63, kYellow, kGreen, " or Press <Enter> to continue . . ");
  PutCentred(kit, 14, 15, 63, kYellow, kGreen, " Select appropriate letter to change ");
  kit.screen.MoveCursor(15, 53);
  return UpperKey(ReadLine(kit, ""));
}

// Shows the changed record and keeps it on page 4 for the next choice.
void Reshow(Module& m, const GolferRecord& r) {
  ShowRecord(m, r);
  m.kit.screen.CopyPage(0, 4);
}

Outcome NewPassword(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  const bool masked = !m.profile.showsPasswords;
  const std::string typed = AskField(
      kit, Layout(m).newPassword, [&] { return InputText(kit, masked); },
      [&] {
        kit.screen.CopyPage(0, 1);
        kit.screen.CopyPage(4, 0);
      });
  if (typed.empty()) {
    ShowMessage(kit, msg::kEnterProperPassword);
    return Outcome::kRestart;
  }
  FollowGolferFile(m);            // the passwords the golfers have now
  if (PasswordInUse(m, typed)) {  // looks without reading: the record in hand stays as it is
    ShowMessage(kit, msg::kEnterProperPassword);
    kit.screen.CopyPage(1, 0);
    return Outcome::kSelect;
  }
  m.currentPassword = typed;
  r.password.Set(typed);  // plain until the save
  Reshow(m, r);
  return Outcome::kSelect;
}

// L and F: a name field of the record.
template <std::size_t N>
Outcome NewName(Module& m, GolferRecord& r, const FieldPrompt& field, FixedText<N>& name) {
  Kit& kit = m.kit;
  const std::string typed = AskField(
      kit, field, [&] { return InputLetters(kit); }, [&] { kit.screen.CopyPage(4, 0); });
  if (typed.empty()) {
    ShowMessage(kit, msg::kEnterCorrectInformation);
    return Outcome::kRestart;
  }
  name.Set(typed);
  Reshow(m, r);
  return Outcome::kSelect;
}

Outcome NewDate(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  std::string date;
  do {
    kit.screen.CopyPage(4, 0);
    DrawBox(kit, 13, 8, 16, 44, kYellow, kGreen, kBlack, "");
    PutCentred(kit, 14, 9, 34, kLightGreen, kGreen, " Please Enter New Date");
    PutCentred(kit, 15, 9, 44, kLightGreen, kGreen, " <Enter> = Today's Date");
    PutCentred(kit, 15, 17, 23, kBrightWhite, kGreen, "Enter");
    kit.screen.MoveCursor(14, 34);
    date = ReadLine(kit, "");
    if (date.empty()) {
      date = DateText(kit);
      kit.screen.MoveCursor(14, 35);
      kit.screen.WriteText(date);
      kit.keyboard.Pause(1);
    }
    CheckLength(kit, 15, 36, date, 10);
  } while (kit.tooLong);
  r.startDate.Set(date);
  Reshow(m, r);
  return Outcome::kSelect;
}

// The record as it was found and the rounds entered since: what the save journals.
struct Edit {
  GolferRecord found;
  std::vector<RoundEntered> rounds;
};

Outcome AddScores(Module& m, GolferRecord& r, Edit& edit) {
  Kit& kit = m.kit;
  kit.screen.CopyPage(4, 0);
  EnterScores(m, r, &edit.rounds);
  // Score entry leaves the menu bar blank: the label (in light cyan) and its hot letters again.
  WriteMenuBar(kit, FindMenuBar(kit, bar::kChange), kLightCyan);
  kit.screen.CopyPage(0, 4);
  return Outcome::kSelect;
}

// Enter alone: S writes the record over the one that was read; Esc or Q drops the changes.
Outcome SaveStep(Module& m, GolferRecord& r, const Edit& edit) {
  SaveShownRecord(m, r, kTitle, [&](const GolferRecord& saved) {
    return ChangeEntries(edit.found, saved, edit.rounds);
  });
  return Outcome::kDone;
}

Outcome Choose(Module& m, GolferRecord& r, Edit& edit, const std::string& choice) {
  const ChangeLayout& l = Layout(m);
  if (choice == "P") return NewPassword(m, r);
  if (choice == "L") return NewName(m, r, l.lastName, r.lastName);
  if (choice == "F") return NewName(m, r, l.firstName, r.firstName);
  if (choice == "D" && l.changesDate) return NewDate(m, r);
  if (choice == "A") return AddScores(m, r, edit);
  if (choice.empty()) return SaveStep(m, r, edit);
  ShowMessage(m.kit, msg::kAreaNotChangeable);
  m.kit.screen.CopyPage(4, 0);
  return Outcome::kSelect;
}

}  // namespace

void ChangeGolfer(Module& m, GolferRecord& record) {
  for (;;) {
    RecordHold hold;  // from the look-up to the save, or to the start over
    const Login login = AskGolfer(m, record, hold);
    if (login == Login::kEnd) return;
    if (login == Login::kRestart) continue;
    Edit edit{record, {}};
    Outcome outcome = Outcome::kSelect;
    while (outcome == Outcome::kSelect) outcome = Choose(m, record, edit, AskChoice(m));
    if (outcome == Outcome::kDone) return;
  }
}

}  // namespace bravello
