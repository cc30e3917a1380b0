/*
 * Launches a helper program as a module of the manager's kind.
 */
#include "tools/common/tool_main.h"

#include <string>

#include "launch/launch.h"

namespace bravello {

int ToolMain(char** argv, std::string_view name, const MainMenu& mainMenu) {
  // The callback holds this copy by reference, so it must not run after ToolMain returns.
  std::string program(name);
  return LaunchProgram(argv, name, ModuleKind::kManager, mainMenu,
                       [&program](Module& module) { module.toolName = program; });
}

}  // namespace bravello
