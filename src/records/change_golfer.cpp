#include "records/change_golfer.h"

#include <string>

#include "data/golfer_file.h"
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

// A line of text centred between two columns.
struct Centred {
  int row, left, right;
  std::string_view text;
};

// Where the change dialogs of the manager and of the player differ.
struct ChangeLayout {
  std::string_view label;  // menu bar 5
  // The golfer's password: its box (rows 6-9 from column 7) and prompt.
  int passwordRight;
  Centred passwordPrompt;
  // The selection box (rows 13 to noteBottom, columns 15-61) and its note of what stays.
  int noteBottom;
  Centred note[2];
  FieldPrompt newPassword;
  FieldPrompt lastName;
  FieldPrompt firstName;
  bool changesDate;  // D changes the start date
};

constexpr ForAudience<ChangeLayout> kChangeLayouts{
    .manager =
        {
            .label = " assword   ast Name   irst Name   dd Scores   ate",
            .passwordRight = 39,
            .passwordPrompt = {7, 8, 38, " Please Enter User Password"},
            .noteBottom = 17,
            .note = {{16, 14, 64, " Date & Total Scores cannot be changed ! "}},
            .newPassword = {.help = 4,
                            .top = 6,
                            .left = 7,
                            .bottom = 9,
                            .right = 40,
                            .textRow = 7,
                            .textLeft = 8,
                            .textRight = 39,
                            .text = " Please Enter A New Password",
                            .row = 8,
                            .col = 9,
                            .maximum = 8},
            .lastName = {.help = 5,
                         .top = 7,
                         .left = 6,
                         .bottom = 10,
                         .right = 40,
                         .textRow = 8,
                         .textLeft = 7,
                         .textRight = 39,
                         .text = " Please Enter A New Last Name",
                         .row = 9,
                         .col = 9,
                         .maximum = 18},
            .firstName = {.help = 6,
                          .top = 8,
                          .left = 28,
                          .bottom = 11,
                          .right = 63,
                          .textRow = 9,
                          .textLeft = 29,
                          .textRight = 62,
                          .text = " Please Enter A New First Name",
                          .row = 10,
                          .col = 30,
                          .maximum = 12},
            .changesDate = true,
        },
    .player =
        {
            .label = " assword   ast Name   irst Name   dd Scores",
            .passwordRight = 35,
            .passwordPrompt = {7, 7, 35, " Please Enter A Password"},
            .noteBottom = 18,
            .note = {{16, 14, 64, " Date, Card Number & Total Scores "},
                     {17, 16, 64, " cannot be changed ! "}},
            .newPassword = {.help = 4,
                            .top = 6,
                            .left = 7,
                            .bottom = 9,
                            .right = 39,
                            .textRow = 7,
                            .textLeft = 7,
                            .textRight = 39,
                            .text = " Please Enter A New Password",
                            .row = 8,
                            .col = 9,
                            .maximum = 8},
            .lastName = {.help = 5,
                         .top = 7,
                         .left = 6,
                         .bottom = 10,
                         .right = 38,
                         .textRow = 8,
                         .textLeft = 6,
                         .textRight = 38,
                         .text = " Please Enter A New Last Name",
                         .row = 9,
                         .col = 9,
                         .maximum = 18},
            .firstName = {.help = 6,
                          .top = 8,
                          .left = 28,
                          .bottom = 11,
                          .right = 62,
                          .textRow = 9,
                          .textLeft = 28,
                          .textRight = 62,
                          .text = " Please Enter A New First Name",
                          .row = 10,
                          .col = 30,
                          .maximum = 12},
            .changesDate = false,
        },
};

const ChangeLayout& Layout(const Module& m) { return kChangeLayouts[m.profile.audience]; }

enum class Outcome { kSelect, kRestart, kDone };

// The golfer's password: found (the record read and shown), not found (start over) or empty (end).
enum class Login { kFound, kRestart, kEnd };
Login AskGolfer(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  const ChangeLayout& l = Layout(m);
  DrawHeader(kit, 5, kTitle, l.label);
  DrawBox(kit, 6, 7, 9, l.passwordRight, 14, 2, 0, "");
  const Centred& prompt = l.passwordPrompt;
  PutCentred(kit, prompt.row, prompt.left, prompt.right, 10, 2, prompt.text);
  kit.screen.MoveCursor(8, 9);
  m.currentPassword = UpperKey(ReadLine(kit, " ", /*masked=*/!m.profile.showsPasswords));
  if (m.currentPassword.empty()) {
    ShowMessage(kit, 2);
    return Login::kEnd;
  }
  if (!LookUpPassword(m, m.currentPassword, r)) {
    ShowMessage(kit, 3);
    return Login::kRestart;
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
  DrawBox(kit, 13, 15, l.noteBottom, 61, 14, 2, 0, " Note: ");
  for (const Centred& line : l.note) {
    if (!line.text.empty()) PutCentred(kit, line.row, line.left, line.right, 4, 2, line.text);
  }
  PutCentred(kit, 15, 15, 63, 14, 2, " or Press <Enter> to continue . . ");
  PutCentred(kit, 14, 15, 63, 14, 2, " Select appropriate letter to change ");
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
    ShowMessage(kit, 2);
    return Outcome::kRestart;
  }
  if (PasswordInUse(m, typed)) {  // looks without reading: the record in hand stays as it is
    ShowMessage(kit, 2);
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
    ShowMessage(kit, 1);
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
    DrawBox(kit, 13, 8, 16, 44, 14, 2, 0, "");
    PutCentred(kit, 14, 9, 34, 10, 2, " Please Enter New Date");
    PutCentred(kit, 15, 9, 44, 10, 2, " <Enter> = Today's Date");
    PutCentred(kit, 15, 17, 23, 15, 2, "Enter");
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

Outcome AddScores(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  kit.screen.CopyPage(4, 0);
  EnterScores(m, r);
  // Score entry leaves the menu bar blank: the label (in light cyan) and its hot letters again.
  WriteMenuBar(kit, 5, Layout(m).label, 11);
  kit.screen.CopyPage(0, 4);
  return Outcome::kSelect;
}

// Enter alone: S writes the record over the one that was read; Esc or Q drops the changes.
Outcome SaveStep(Module& m, GolferRecord& r) {
  SaveShownRecord(m, r, kTitle, " ave Record");
  return Outcome::kDone;
}

Outcome Choose(Module& m, GolferRecord& r, const std::string& choice) {
  const ChangeLayout& l = Layout(m);
  if (choice == "P") return NewPassword(m, r);
  if (choice == "L") return NewName(m, r, l.lastName, r.lastName);
  if (choice == "F") return NewName(m, r, l.firstName, r.firstName);
  if (choice == "D" && l.changesDate) return NewDate(m, r);
  if (choice == "A") return AddScores(m, r);
  if (choice.empty()) return SaveStep(m, r);
  ShowMessage(m.kit, 5);
  m.kit.screen.CopyPage(4, 0);
  return Outcome::kSelect;
}

}  // namespace

void ChangeGolfer(Module& m, GolferRecord& record) {
  for (;;) {
    const Login login = AskGolfer(m, record);
    if (login == Login::kEnd) return;
    if (login == Login::kRestart) continue;
    Outcome outcome = Outcome::kSelect;
    while (outcome == Outcome::kSelect) outcome = Choose(m, record, AskChoice(m));
    if (outcome == Outcome::kDone) return;
  }
}

}  // namespace bravello
