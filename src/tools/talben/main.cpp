// TALBEN, the course module of the suite.
#include "tools/common/tool_main.h"
#include "tools/talben/course_module.h"

int main(int /*argc*/, char** argv) {
  return bravello::ToolMain(argv, "TALBEN", bravello::CourseModuleMenu);
}
