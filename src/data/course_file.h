// The course file ITEM.002, the in-memory course table and the course picker.
#pragma once

#include <string_view>

#include "data/course_record.h"
#include "data/index_types.h"

namespace bravello {

struct Module;

// Capacity. The table holds kMaxCourses courses. A course file of more is not an error (the
// modules only read it): the table takes its first kMaxCourses records in file order and
// courseCount stays at kMaxCourses, so the later courses are neither shown nor found while
// the file itself is left as it is.
constexpr int kCourseCapacity = kMaxCourses;

// Closes and reopens ITEM.002 (created empty when missing) and fills the course table from it
// in file order, with the cursor hidden while it reads. courseCount = whole records, at most
// kMaxCourses. The course buffer ends holding the last record read.
void BuildCourseTable(Module& m);

// Binary search of the table for the identifier, trailing blanks removed from it and from the
// table's identifiers; it finds a course only while the file is in courseId order. Found:
// reads the course into `buffer` and returns true; otherwise `buffer` is untouched.
bool LookUpCourse(Module& m, std::string_view id, CourseRecord& buffer);

// Pages through the courses, one screen each, from the first: Up and Down move with wrap at
// both ends; Esc or Q copies the screen to page 1 and returns; any other key shows message 8
// and starts again at the first course. A table entry the look-up cannot find (a file out of
// order) shows message 6 and returns. Called only when courseCount is not 0.
void CoursePicker(Module& m, CourseRecord& buffer);

// Draws the course screen: the key line on row 3 and the course box with its six ratings.
void ShowCourse(Module& m, const CourseRecord& course);

}  // namespace bravello
