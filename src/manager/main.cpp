// MARDEK, the manager's module.
#include "launch/launch.h"
#include "manager/main_menu.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, "MARDEK", bravello::ModuleKind::kManager,
                                 bravello::ManagerMainMenu);
}
