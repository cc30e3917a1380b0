/*
 * Arms the traps, draws the header and waits for a key, endlessly, whichever key is pressed.
 */
#include "player/player_menu.h"

#include "frame/frame.h"
#include "kit/input.h"
#include "kit/screen.h"

namespace bravello {

void PlayerMainMenu(Module& m) {
  Kit& kit = m.kit;
  for (;;) {
    ArmMainMenuTraps(m);
    DrawHeader(kit, 1, "M A I N   M E N U", " ew User   egistered Member");
    GetKey(kit);
  }
}

}  // namespace bravello
