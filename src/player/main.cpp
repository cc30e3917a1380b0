// PELWIN, the player's module.
#include <cstdio>

#include "frame/program_main.h"
#include "player/main_menu.h"
#include "platform/real/real_machine.h"

int main(int /*argc*/, char** argv) {
  try {
    bravello::ProgramOutcome outcome;
    {
      std::unique_ptr<bravello::Machine> machine = bravello::MakeRealMachine(argv[0]);
      bravello::Module module(*machine, bravello::ModuleKind::kPlayer);
      outcome = bravello::ProgramMain(module, bravello::PlayerMainMenu);
    }
    if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
    return outcome.status;
  } catch (...) {
    std::fprintf(stderr, "PELWIN: cannot start\n");
    return 1;
  }
}
