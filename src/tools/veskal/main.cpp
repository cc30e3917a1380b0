// VESKAL, the settings editor of the suite.
#include "frame/profiles.h"
#include "launch/launch.h"
#include "tools/veskal/settings_editor.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, bravello::kVeskal, bravello::SettingsEditorMenu);
}
