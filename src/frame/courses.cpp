/*
 * Keeps the course table in memory and finds courses through it. A load closes the old file,
 * empties the table and leaves the newly opened file open. A look-up needs that file, since it
 * searches the table but reads the record itself from the file.
 */
#include "frame/courses.h"

#include <algorithm>
#include <span>

#include "data/course_file.h"
#include "frame/club_watch.h"
#include "platform/errors.h"

namespace bravello {

void LoadCourseTable(Module& m, const ClubCounters& before, CourseRecord& last) {
  m.courseFile.reset();
  m.courses.clear();
  m.courseCount = 0;
  m.courseFile = OpenCourseFile(m.files());
  const int count = CoursesIn(*m.courseFile);
  if (count > 0) {
    ReadCourseTable(*m.courseFile, count, m.courses, last);
    m.courseCount = static_cast<std::int16_t>(count);
  }
  NoteCoursesRead(m, before);
}

void BuildCourseTable(Module& m) {
  const ClubCounters before = CountersNow(m);
  m.kit.screen.SetCursorVisible(false);
  LoadCourseTable(m, before, m.courseBuffer);
  m.kit.screen.SetCursorVisible(true);
}

bool LookUpCourse(Module& m, std::string_view id, CourseRecord& buffer) {
  const auto inUse = static_cast<std::size_t>(
      std::clamp<int>(m.courseCount, 0, static_cast<int>(m.courses.size())));
  // Positions start at 1 and 0 means not found, so a result of 3 reads courses[2].
  const int position = FindCourseIn(std::span(m.courses).first(inUse), id);
  if (position == 0) return false;
  if (!m.courseFile) throw RunTimeError{err::kBadFileNameOrNumber, "course file not open"};
  buffer = ReadCourseRecord(*m.courseFile,
                            m.courses[static_cast<std::size_t>(position - 1)].recordNumber);
  return true;
}

}  // namespace bravello
