#include "launch/launch.h"

#include <cstdio>
#include <string>

#include "frame/program_main.h"
#include "platform/real/real_machine.h"

namespace bravello {

int LaunchProgram(char** argv, const Profile& profile, const MainMenu& mainMenu) {
  const std::string program(profile.name);
  try {
    ProgramOutcome outcome;
    {
      std::unique_ptr<Machine> machine = MakeRealMachine(argv[0]);
      Module module(*machine, profile);
      outcome = ProgramMain(module, mainMenu);
    }
    if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
    return outcome.status;
  } catch (...) {
    std::fprintf(stderr, "%s: cannot start\n", program.c_str());
    return 1;
  }
}

}  // namespace bravello
