// The course picker of score entry: the courses of the table, one screen each.
#pragma once

#include "data/course_record.h"

namespace bravello {

struct Module;

// Pages through the courses, one screen each, from the first: Up and Down move with wrap at
// both ends; Esc or Q copies the screen to page 1 and returns; any other key shows message 8
// and starts again at the first course. A table entry the look-up cannot find (a file out of
// order) shows message 6 and returns. Called only when courseCount is not 0.
void CoursePicker(Module& m, CourseRecord& buffer);

// Draws the course screen: the key line on row 3 and the course box with its six ratings.
void ShowCourse(Module& m, const CourseRecord& course);

}  // namespace bravello
