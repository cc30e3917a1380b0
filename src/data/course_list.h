// The whole course file ITEM.002 as the suite's editors (TALBEN and the bravello command)
// change it: read in full, checked, kept in courseId order and written back in one piece.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/course_record.h"

namespace bravello {

class FileSystem;

// A course identifier: 1 to 4 characters, printable ASCII without blanks.
constexpr std::size_t kCourseIdMax = 4;
// A course name: 1 to 34 characters of code page 437, as the keyboard types them (no control
// codes).
constexpr std::size_t kCourseNameMax = 34;

// The rating limits of a 9-hole and an 18-hole round (both ends accepted).
constexpr float kNineHoleRatingLow = 26;
constexpr float kNineHoleRatingHigh = 44;
constexpr float kEighteenHoleRatingLow = 64;
constexpr float kEighteenHoleRatingHigh = 84;

// True for a rating within the limits of 9 or of 18 holes.
bool IsPlayableRating(float rating);
// True for a rating a course may hold: a playable one, or 0 for an unused tee.
bool IsCourseRating(float rating);

enum class CourseRefusal {
  kNone,
  kBadId,             // empty, longer than 4 characters, or holding a blank or a non-printable
  kDuplicateId,       // another course has the identifier
  kNameLength,        // empty or longer than 34 characters
  kNameCharacter,     // holding a control code (0 to 31, 127)
  kBadRating,         // a rating that is neither 0 nor within the limits of 9 or 18 holes
  kFull,              // the course table of the modules holds no more courses
  kNotFound,          // no course has the identifier
  kChangedMeanwhile,  // another program changed the course since it was shown
};
// A short English sentence for a refusal, for screens and the command line.
std::string_view CourseRefusalText(CourseRefusal refusal);

// The identifier without its trailing blanks: the key the file is ordered by.
std::string CourseKey(const CourseRecord& course);
// True when key a sorts before key b: by character code, a leading part first.
bool CourseKeyLess(std::string_view a, std::string_view b);

CourseRefusal CheckCourseId(std::string_view id);
CourseRefusal CheckCourseName(std::string_view name);
CourseRefusal CheckCourseRatings(const std::array<float, kCourseRatings + 1>& ratings);

// A new course. The course module's own bytes (4-13 and 48-88) hold blanks: a new course
// carries no data there; a course that is changed keeps whatever its bytes held.
CourseRecord NewCourse(std::string_view id, std::string_view name,
                       const std::array<float, kCourseRatings + 1>& ratings);

class CourseList {
 public:
  // Every whole record of ITEM.002 (none when the file is missing), sorted stably into
  // courseId order so that a file written out of order is put right by the next write.
  static CourseList Read(FileSystem& files);

  [[nodiscard]] const std::vector<CourseRecord>& Courses() const { return courses_; }
  [[nodiscard]] int Count() const { return static_cast<int>(courses_.size()); }
  // The position (0-based) of the course with this identifier (trailing blanks ignored), or -1.
  [[nodiscard]] int Find(std::string_view id) const;

  // Adds the course in its place in courseId order; refuses an invalid or duplicate course
  // and a course beyond the modules' table of kMaxCourses.
  CourseRefusal Add(const CourseRecord& course);
  // Replaces the course at `position` by `changed` (which may carry a new identifier, and is
  // moved to its new place); refuses as Add does.
  CourseRefusal Change(int position, const CourseRecord& changed);
  CourseRefusal Remove(std::string_view id);

  // Writes the whole list as ITEM.002 through a new file that is flushed and renamed into
  // place: the file is always either the old one or the new one.
  void Write(FileSystem& files) const;

 private:
  CourseRefusal Check(const CourseRecord& course, int except) const;
  void Insert(const CourseRecord& course);

  std::vector<CourseRecord> courses_;
};

}  // namespace bravello
