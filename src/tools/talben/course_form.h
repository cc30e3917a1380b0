// The dialogs of one course: adding, changing and deleting, each ending with a confirmation
// and the whole course file written in courseId order.
#pragma once

#include <string>

#include "data/course_list.h"
#include "frame/module.h"

namespace bravello {

// Each returns the position in the list of the course it ended on (to show its page), or -1.
int AddCourse(Module& m, CourseList& list);
int ChangeCourse(Module& m, CourseList& list);
int DeleteCourse(Module& m, CourseList& list);

// The rating as the course screens show it ("##.#").
std::string RatingText(float rating);

}  // namespace bravello
