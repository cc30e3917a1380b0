#include "frame/manager_gate.h"

#include <optional>
#include <string>

#include "data/manager_password.h"
#include "data/program_names.h"
#include "frame/frame.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "platform/password_hash.h"

namespace bravello {

namespace {

void DrawGate(Kit& kit) {
  kit.screen.SetColour(kLightCyan, kBlue);
  kit.screen.ClearScreen();
  DrawBox(kit, 9, 15, 14, 65, kYellow, kBlue, kBlack, " M A N A G E R : ");
  PutCentred(kit, 10, 17, 63, kLightGreen, kBlue, " The records need the manager's password. ");
  PutCentred(kit, 13, 17, 63, kLightGreen, kBlue, " <Esc> = Player's module ");
  kit.screen.SetColour(kBrightWhite, kBlue);
  kit.screen.MoveCursor(11, 19);
  kit.screen.SetCursorVisible(true);
}

}  // namespace

void PassManagerGate(Module& m) {
  if (m.managerAuthenticated) return;
  std::optional<std::string> hash = ReadManagerPasswordHash(m.files());
  if (!hash) {
    m.managerAuthenticated = true;
    return;
  }
  if (!m.handedOverToken) m.handedOverToken = m.machine().TakeHandedOverToken().value_or("");
  if (!m.handedOverToken->empty() && *m.handedOverToken == *hash) {
    m.managerAuthenticated = true;
    return;
  }
  const int fg = m.kit.screen.Foreground();
  const int bg = m.kit.screen.Background();
  for (int attempt = 1; attempt <= kManagerPasswordTries; ++attempt) {
    DrawGate(m.kit);
    std::optional<std::string> typed = ReadSecret(m.kit, "Password: ", kManagerPasswordMaximum);
    if (!typed) break;
    bool right = VerifyPassword(*typed, *hash);
    typed->assign(typed->size(), '\0');
    if (right) {
      m.managerAuthenticated = true;
      // The main menu draws over the screen as the program had it.
      m.kit.screen.SetColour(fg, bg);
      m.kit.screen.ClearScreen();
      return;
    }
    ShowMessage(m.kit, msg::kManagerOnly);
  }
  StartProgram(m, program::kPelwin);
}

}  // namespace bravello
