/*
 * Redraws the main menu after every key, arming the traps before each header; the loop has no
 * exit.
 */
#include "manager/manager_menu.h"

#include "frame/frame.h"
#include "kit/input.h"
#include "kit/screen.h"

namespace bravello {

void ManagerMainMenu(Module& m) {
  Kit& kit = m.kit;
  for (;;) {
    ArmMainMenuTraps(m);
    DrawHeader(kit, 0, "M A I N   M E N U", " ontinue   layer Module  Cou se Module");
    GetKey(kit);
  }
}

}  // namespace bravello
