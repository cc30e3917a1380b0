#include "frame/club_hold.h"

#include "kit/screen.h"

namespace bravello {

void HoldClubDirectory(Module& m) {
  if (m.machine().TryHoldClubDirectory()) return;
  Kit& kit = m.kit;
  const int fg = kit.screen.Foreground();
  const int bg = kit.screen.Background();
  kit.screen.SetColour(kLightCyan, kBlue);
  kit.screen.ClearScreen();
  DrawBox(kit, 9, 6, 15, 74, kYellow, kBlue, kBlack, " W A I T I N G ");
  PutCentred(kit, 10, 8, 72, kBrightWhite, kBlue,
             " Another program of the suite is using this club's files. ");
  PutCentred(kit, 11, 8, 72, kBrightWhite, kBlue,
             " This program goes on as soon as that one ends. ");
  PutCentred(kit, 13, 8, 72, kLightGreen, kBlue, " <Esc> = Leave ");
  kit.screen.SetCursorVisible(false);
  for (;;) {
    std::optional<KeyEvent> key = kit.keyboard.Take(m.machine().Now() + kMicrosPerSecond);
    if (key && key->ch == 27) throw ProgramEndSignal{kLeftWhileBusy};
    if (m.machine().TryHoldClubDirectory()) break;
  }
  // Start-up goes on over the screen as it found it.
  kit.screen.SetColour(fg, bg);
  kit.screen.ClearScreen();
}

}  // namespace bravello
