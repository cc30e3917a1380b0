// PELWIN, the player's module.
#include "launch/launch.h"
#include "player/main_menu.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, "PELWIN", bravello::ModuleKind::kPlayer,
                                 bravello::PlayerMainMenu);
}
