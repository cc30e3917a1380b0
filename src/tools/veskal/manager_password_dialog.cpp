/*
 * Asks for a new manager's password twice and stores it, or removes it when the first answer is
 * empty and the operator confirms. A store or removal happens inside a whole-file hold, which ends
 * before the journal entry is made and the result is shown. Esc at either prompt, a missing hold
 * or two differing answers leave the stored password as it was.
 */
#include "tools/veskal/manager_password_dialog.h"

#include <optional>
#include <string>

#include "data/journal_events.h"
#include "data/manager_password.h"
#include "frame/club_hold.h"
#include "frame/journal_log.h"
#include "frame/manager_gate.h"
#include "kit/input.h"
#include "kit/screen.h"
#include "tools/common/tool_screen.h"

namespace bravello {

namespace {

std::optional<std::string> AskSecret(Kit& kit, int row, int col, std::string_view prompt) {
  WriteAt(kit, row, col, kBrightWhite, kBlue, prompt);
  kit.screen.SetColour(kYellow, kBlue);
  kit.screen.SetCursorVisible(true);
  return ReadSecret(kit, "", kManagerPasswordMaximum);
}

// Overwrites the characters at their present length; an answer ended by Esc holds no string and is
// passed over.
void Wipe(std::optional<std::string>& secret) {
  if (secret) secret->assign(secret->size(), '\0');
}

}  // namespace

void EditManagerPassword(Module& m, const std::function<void()>& redraw, int row, int col) {
  Kit& kit = m.kit;
  // A damaged password also counts as set, so Enter alone can remove it.
  const bool isSet = ReadManagerPassword(m.files()).state != ManagerPassword::State::kNone;
  redraw();
  ShowNote(kit, isSet ? " Enter alone removes the password;  Esc keeps it as it is. "
                      : " Esc keeps the club without a manager's password. ");
  std::optional<std::string> first = AskSecret(kit, row, col, " New manager's password: ");
  if (!first) return;
  if (first->empty()) {
    redraw();
    if (isSet && Confirm(kit, row, " Remove the manager's password ?")) {
      std::optional<WholeFileHold> alone = StartWholeFile(m);
      if (!alone) return;
      SetManagerPassword(m.files(), "");
      alone->End();
      Journal(m, ClubEntry(JournalEvent::kManagerPasswordRemoved));
      redraw();
      ShowDone(kit, " There is no manager's password now. ");
    }
    return;
  }
  redraw();
  std::optional<std::string> second = AskSecret(kit, row, col, " The same once more: ");
  if (!second) {
    Wipe(first);
    return;
  }
  // Compared before the wipe, because the outcome is still needed once both strings are
  // overwritten.
  const bool same = *first == *second;
  if (same) {
    std::optional<WholeFileHold> alone = StartWholeFile(m);
    // Without the hold nothing is written, but both typed passwords are still wiped.
    if (!alone) {
      Wipe(first);
      Wipe(second);
      return;
    }
    SetManagerPassword(m.files(), *first);
    alone->End();
    Journal(m, ClubEntry(JournalEvent::kManagerPasswordSet));
  }
  Wipe(first);
  Wipe(second);
  redraw();
  if (!same) {
    Refuse(kit, " The two passwords differ: nothing is changed. ");
    return;
  }
  ShowDone(kit, " The manager's password is set. ");
}

}  // namespace bravello
