#include "records/change_golfer.h"

#include <string>

#include "data/golfer_file.h"
#include "frame/golfers.h"
#include "frame/module.h"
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
constexpr const char* kManagerLabel = " assword   ast Name   irst Name   dd Scores   ate";
constexpr const char* kPlayerLabel = " assword   ast Name   irst Name   dd Scores";

enum class Outcome { kSelect, kRestart, kDone };

const char* Label(const Module& m) { return m.IsManager() ? kManagerLabel : kPlayerLabel; }

// The golfer's password: found (the record read and shown), not found (start over) or empty (end).
enum class Login { kFound, kRestart, kEnd };
Login AskGolfer(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  const bool manager = m.IsManager();
  DrawHeader(kit, 5, kTitle, Label(m));
  DrawBox(kit, 6, 7, 9, manager ? 39 : 35, 14, 2, 0, "");
  if (manager) {
    PutCentred(kit, 7, 8, 38, 10, 2, " Please Enter User Password");
  } else {
    PutCentred(kit, 7, 7, 35, 10, 2, " Please Enter A Password");
  }
  kit.screen.MoveCursor(8, 9);
  m.currentPassword = UpperKey(ReadLine(kit, " ", /*masked=*/!manager));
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
  if (m.IsManager()) {
    DrawBox(kit, 13, 15, 17, 61, 14, 2, 0, " Note: ");
    PutCentred(kit, 16, 14, 64, 4, 2, " Date & Total Scores cannot be changed ! ");
  } else {
    DrawBox(kit, 13, 15, 18, 61, 14, 2, 0, " Note: ");
    PutCentred(kit, 16, 14, 64, 4, 2, " Date, Card Number & Total Scores ");
    PutCentred(kit, 17, 16, 64, 4, 2, " cannot be changed ! ");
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
  const bool manager = m.IsManager();
  const FieldPrompt field{
      4, 6, 7, 9, manager ? 40 : 39, 7, manager ? 8 : 7, 39, " Please Enter A New Password",
      8, 9, 8};
  const std::string typed = AskField(
      kit, field, [&] { return InputText(kit, /*masked=*/!manager); },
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
  // Score entry leaves the menu bar blank: the label and its hot letters again.
  WriteAt(kit, 3, 3, 11, 3, Label(m));
  const int columns[] = {3, 13, 24, 36, 48};
  const char letters[] = {'P', 'L', 'F', 'A', 'D'};
  const int count = m.IsManager() ? 5 : 4;
  for (int i = 0; i < count; ++i) WriteAt(kit, 3, columns[i], 15, 3, std::string(1, letters[i]));
  kit.screen.CopyPage(0, 4);
  return Outcome::kSelect;
}

// Enter alone: S writes the record over the one that was read; Esc or Q drops the changes.
Outcome SaveStep(Module& m, GolferRecord& r) {
  SaveShownRecord(m, r, kTitle, " ave Record");
  return Outcome::kDone;
}

Outcome Choose(Module& m, GolferRecord& r, const std::string& choice) {
  const bool manager = m.IsManager();
  if (choice == "P") return NewPassword(m, r);
  if (choice == "L") {
    const FieldPrompt field{5,
                            7,
                            6,
                            10,
                            manager ? 40 : 38,
                            8,
                            manager ? 7 : 6,
                            manager ? 39 : 38,
                            " Please Enter A New Last Name",
                            9,
                            9,
                            18};
    return NewName(m, r, field, r.lastName);
  }
  if (choice == "F") {
    const FieldPrompt field{6,
                            8,
                            28,
                            11,
                            manager ? 63 : 62,
                            9,
                            manager ? 29 : 28,
                            62,
                            " Please Enter A New First Name",
                            10,
                            30,
                            12};
    return NewName(m, r, field, r.firstName);
  }
  if (choice == "D" && manager) return NewDate(m, r);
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
