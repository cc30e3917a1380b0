// PELWIN, the player's module.
#include "frame/profiles.h"
#include "launch/launch.h"
#include "player/main_menu.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, bravello::kPelwin, bravello::PlayerMainMenu);
}
