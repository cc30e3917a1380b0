// VESKAL, the settings editor of the suite.
#include "tools/common/tool_main.h"
#include "tools/veskal/settings_editor.h"

int main(int /*argc*/, char** argv) {
  return bravello::ToolMain(argv, "VESKAL", bravello::SettingsEditorMenu);
}
