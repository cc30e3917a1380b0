#include "tools/common/tool_main.h"

#include <cstdio>
#include <string>

#include "frame/program_main.h"
#include "platform/real/real_machine.h"

namespace bravello {

int ToolMain(char** argv, std::string_view name, const MainMenu& mainMenu) {
  std::string program(name);
  try {
    ProgramOutcome outcome;
    {
      std::unique_ptr<Machine> machine = MakeRealMachine(argv[0]);
      Module module(*machine, ModuleKind::kManager);
      module.toolName = program;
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
