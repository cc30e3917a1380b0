// TALBEN's main menu: the list of the courses of ITEM.002, page by page, with adding,
// changing and deleting a course.
#pragma once

#include "frame/module.h"

namespace bravello {

void CourseModuleMenu(Module& m);

}  // namespace bravello
