// The program's course file and course table (Module::courseFile, courseCount, courses):
// loaded by each main menu's entry and searched by course identifier. The file format beneath
// is data/course_file.h.
#pragma once

#include <string_view>

#include "data/course_record.h"
#include "frame/module.h"

namespace bravello {

// Closes and reopens ITEM.002 (created empty when missing) and fills the course table from it
// in file order, with the cursor hidden while it reads. courseCount = whole records, at most
// kMaxCourses. The course buffer ends holding the last record read.
void BuildCourseTable(Module& m);
// What BuildCourseTable does, showing nothing, with the last record read into `last` and the
// table noted as read at the counters `before` (frame/club_watch.h): also the quiet reload
// when the course file changed under the program.
void LoadCourseTable(Module& m, const ClubCounters& before, CourseRecord& last);

// Binary search of the table for the identifier, trailing blanks removed from it and from the
// table's identifiers; it finds a course only while the file is in courseId order. Found:
// reads the course into `buffer` and returns true; otherwise `buffer` is untouched.
bool LookUpCourse(Module& m, std::string_view id, CourseRecord& buffer);

}  // namespace bravello
