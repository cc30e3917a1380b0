#include "frame/manager_gate.h"

#include <optional>
#include <string>
#include <string_view>

#include "data/club_locks.h"
#include "data/journal_events.h"
#include "data/manager_password.h"
#include "data/password_failures.h"
#include "data/program_names.h"
#include "frame/frame.h"
#include "frame/journal_log.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "platform/password_hash.h"

namespace bravello {

namespace {

// The gate's box; `note` on its fourth row when there is one.
void DrawGate(Kit& kit, const std::string& note) {
  kit.screen.SetColour(kLightCyan, kBlue);
  kit.screen.ClearScreen();
  DrawBox(kit, 9, 15, 14, 65, kYellow, kBlue, kBlack, " M A N A G E R : ");
  PutCentred(kit, 10, 17, 63, kLightGreen, kBlue, " The records need the manager's password. ");
  if (!note.empty()) PutCentred(kit, 12, 17, 63, kLightRed, kBlue, note);
  PutCentred(kit, 13, 17, 63, kLightGreen, kBlue, " <Esc> = Player's module ");
  kit.screen.SetColour(kBrightWhite, kBlue);
  kit.screen.MoveCursor(11, 19);
  kit.screen.SetCursorVisible(true);
}

// Waits until the failure record lets the next answer be taken, showing how long is left.
// False when Esc gives up.
bool WaitForTheNextAnswer(Module& m) {
  Kit& kit = m.kit;
  const PasswordFailures failures = ReadPasswordFailures(m.files(), m.machine().LocalNow());
  const std::int64_t wait = SecondsToWait(failures, UtcSeconds(m.machine().LocalNow()));
  const MonoTime until = m.machine().Now() + wait * kMicrosPerSecond;
  for (MonoTime now = m.machine().Now(); now < until; now = m.machine().Now()) {
    const std::int64_t left = (until - now + kMicrosPerSecond - 1) / kMicrosPerSecond;
    DrawGate(kit, " Wrong passwords: the next in " + std::to_string(left) +
                      (left == 1 ? " second. " : " seconds. "));
    kit.screen.SetCursorVisible(false);
    const MonoTime tick = until - (left - 1) * kMicrosPerSecond;
    std::optional<KeyEvent> key = kit.keyboard.Take(tick);
    if (key && key->ch == 27) return false;
  }
  return true;
}

}  // namespace

void PassManagerGate(Module& m) {
  using State = ManagerPassword::State;
  if (m.managerAuthenticated) return;
  const ManagerPassword stored = ReadManagerPassword(m.files());
  if (!m.handedOverAuthentication) {
    m.handedOverAuthentication = m.machine().TakeHandedOverAuthentication();
  }
  if (stored.state == State::kNone ||
      (stored.state == State::kSet && *m.handedOverAuthentication)) {
    m.managerAuthenticated = true;
    return;
  }
  // An ITEM.004 without a hash keeps the gate shut: no password opens it.
  const std::string note =
      stored.state == State::kDamaged ? " ITEM.004 is damaged: no password opens it. " : "";
  const int fg = m.kit.screen.Foreground();
  const int bg = m.kit.screen.Background();
  for (int attempt = 1; attempt <= kManagerPasswordTries; ++attempt) {
    if (!WaitForTheNextAnswer(m)) break;
    DrawGate(m.kit, note);
    std::optional<std::string> typed = ReadSecret(m.kit, "Password: ", kManagerPasswordMaximum);
    if (!typed) break;
    bool right = stored.state == State::kSet && VerifyPassword(*typed, stored.hash);
    typed->assign(typed->size(), '\0');
    if (right) {
      {
        RewriteHeld held(m.locks.get());
        ClearPasswordFailures(m.files());
      }
      m.managerAuthenticated = true;
      // The main menu draws over the screen as the program had it.
      m.kit.screen.SetColour(fg, bg);
      m.kit.screen.ClearScreen();
      return;
    }
    PasswordFailures failures;
    {
      // Read and rewritten by one program at a time: wrong answers at two terminals all count.
      RewriteHeld held(m.locks.get());
      failures = RecordWrongAnswer(m.files(), m.machine().LocalNow());
    }
    if (failures.wrong % kPasswordRoundTries == 0) {
      Journal(m,
              ClubEntry(JournalEvent::kManagerPasswordRefused, {}, std::to_string(failures.wrong)));
    }
    ShowMessage(m.kit, msg::kManagerOnly);
  }
  StartProgram(m, program::kPelwin);
}

}  // namespace bravello
