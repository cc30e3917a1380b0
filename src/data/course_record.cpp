/*
 * Converts a course between its fields in memory and its fixed byte layout on disk. EncodeCourse
 * and DecodeCourse use the same offsets, so a change to the layout must be made once in the
 * constants and suits both.
 */
#include "data/course_record.h"

#include "data/le_bytes.h"

namespace bravello {

namespace {

// Field offsets of the 113-byte record.
constexpr std::size_t kCourseId = 0;
constexpr std::size_t kExtraA = 4;
constexpr std::size_t kCourseName = 14;
constexpr std::size_t kExtraB = 48;
// Ratings are numbered from 1 and take 4 bytes each: the first is at 89, the sixth at 109.
constexpr std::size_t RatingAt(int k) { return 89 + 4 * static_cast<std::size_t>(k - 1); }
// 109 + 4 = 113: the last rating must end exactly where the record does.
static_assert(RatingAt(kCourseRatings) + 4 == kCourseRecordSize);

}  // namespace

// The fields cover the record without gaps, the extra bytes included, so those survive a read and
// a write. Slot 0 of the ratings is not stored.
CourseBytes EncodeCourse(const CourseRecord& r) {
  CourseBytes bytes{};
  std::span<std::uint8_t> out(bytes);
  le::PutText(out, kCourseId, r.courseId);
  le::PutBytes(out, kExtraA, r.extraA);
  le::PutText(out, kCourseName, r.courseName);
  le::PutBytes(out, kExtraB, r.extraB);
  for (int k = 1; k <= kCourseRatings; ++k) {
    le::PutFloat(out, RatingAt(k), r.courseRatings[static_cast<std::size_t>(k)]);
  }
  return bytes;
}

CourseRecord DecodeCourse(std::span<const std::uint8_t, kCourseRecordSize> bytes) {
  std::span<const std::uint8_t> in(bytes);
  CourseRecord r;
  le::GetText(in, kCourseId, r.courseId);
  le::GetBytes(in, kExtraA, r.extraA);
  le::GetText(in, kCourseName, r.courseName);
  le::GetBytes(in, kExtraB, r.extraB);
  for (int k = 1; k <= kCourseRatings; ++k) {
    r.courseRatings[static_cast<std::size_t>(k)] = le::GetFloat(in, RatingAt(k));
  }
  return r;
}

}  // namespace bravello
