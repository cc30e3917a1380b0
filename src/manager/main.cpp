// MARDEK, the manager's module.
#include "frame/profiles.h"
#include "launch/launch.h"
#include "manager/main_menu.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, bravello::kMardek, bravello::ManagerMainMenu);
}
