// TALBEN, the course module of the suite.
#include "frame/profiles.h"
#include "launch/launch.h"
#include "tools/talben/course_module.h"

int main(int /*argc*/, char** argv) {
  return bravello::LaunchProgram(argv, bravello::kTalben, bravello::CourseModuleMenu);
}
