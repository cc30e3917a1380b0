/*
 * Reads fixed-size course records and searches a table of their identifiers. CoursesIn yields the
 * count that ReadCourseTable takes, and the table it fills is what FindCourseIn searches.
 * Positions and record numbers start at 1, while the vector behind them starts at 0.
 */
#include "data/course_file.h"

#include <algorithm>
#include <string>

#include "data/club_files.h"

namespace bravello {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  std::size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view{} : text.substr(0, n + 1);
}

}  // namespace

std::unique_ptr<RecordFile> OpenCourseFile(FileSystem& files) {
  return std::make_unique<RecordFile>(files, std::string(kCourseFileName), kCourseRecordSize);
}

// The division drops an unfinished record at the end: 300 bytes hold 2 records of 113. The limit
// is applied in 64 bits, before the narrowing to int.
int CoursesIn(RecordFile& courseFile) {
  return static_cast<int>(std::min<std::int64_t>(
      static_cast<std::int64_t>(courseFile.Length() / kCourseRecordSize), kMaxCourses));
}

void ReadCourseTable(RecordFile& courseFile, int count, std::vector<CourseEntry>& courses,
                     CourseRecord& last) {
  std::vector<std::uint8_t> block(static_cast<std::size_t>(count) * kCourseRecordSize);
  courseFile.ReadBlock(1, count, block);
  courses.resize(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    std::span<const std::uint8_t, kCourseRecordSize> bytes(
        block.data() + static_cast<std::size_t>(n - 1) * kCourseRecordSize, kCourseRecordSize);
    CourseEntry& e = courses[static_cast<std::size_t>(n - 1)];
    e.recordNumber = static_cast<std::int16_t>(n);
    std::copy_n(bytes.begin(), e.courseId.kWidth, e.courseId.Bytes().begin());
    // Only the last record is decoded in full; the others give just their identifier and number.
    if (n == count) last = DecodeCourse(bytes);
  }
}

int FindCourseIn(std::span<const CourseEntry> courses, std::string_view id) {
  std::string_view wanted = WithoutTrailingBlanks(id);
  int low = 1;
  int high = static_cast<int>(courses.size());
  while (low <= high) {
    // With 5 courses the first look is at position 3; a greater identifier moves low to 4, and the
    // next look is at 4. Positions from 1 leave 0 free to mean not found.
    int middle = (low + high) / 2;
    const CourseEntry& e = courses[static_cast<std::size_t>(middle - 1)];
    std::string_view key =
        WithoutTrailingBlanks(std::string_view(e.courseId.Bytes().data(), e.courseId.kWidth));
    int order = wanted.compare(key);  // by character code; a leading part is the smaller
    if (order == 0) return middle;
    if (order > 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return 0;
}

CourseRecord ReadCourseRecord(RecordFile& courseFile, std::int64_t n) {
  CourseBytes bytes;
  courseFile.Read(n, bytes);
  return DecodeCourse(bytes);
}

}  // namespace bravello
