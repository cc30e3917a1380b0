#include "data/course_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "frame/module.h"

namespace bravello {

namespace {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  std::size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view{} : text.substr(0, n + 1);
}

}  // namespace

void BuildCourseTable(Module& m) {
  m.courseFile.reset();
  m.courses.clear();
  m.courseCount = 0;
  m.courseFile = std::make_unique<RecordFile>(m.files(), std::string(kCourseFileName),
                                              kCourseRecordSize);
  std::int64_t count = std::min<std::int64_t>(
      static_cast<std::int64_t>(m.courseFile->Length() / kCourseRecordSize), kMaxCourses);
  if (count > 0) {
    m.kit.screen.SetCursorVisible(false);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(count) * kCourseRecordSize);
    m.courseFile->ReadBlock(1, count, block);
    m.courses.resize(static_cast<std::size_t>(count));
    for (std::int64_t n = 1; n <= count; ++n) {
      std::span<const std::uint8_t, kCourseRecordSize> bytes(
          block.data() + (n - 1) * static_cast<std::int64_t>(kCourseRecordSize), kCourseRecordSize);
      CourseEntry& e = m.courses[static_cast<std::size_t>(n - 1)];
      e.recordNumber = static_cast<std::int16_t>(n);
      std::copy_n(bytes.begin(), e.courseId.kWidth, e.courseId.Bytes().begin());
      if (n == count) m.courseBuffer = DecodeCourse(bytes);
    }
    m.courseCount = static_cast<std::int16_t>(count);
  }
  m.kit.screen.SetCursorVisible(true);
}

bool LookUpCourse(Module& m, std::string_view id, CourseRecord& buffer) {
  std::string_view wanted = WithoutTrailingBlanks(id);
  int low = 1;
  int high = std::min(static_cast<int>(m.courseCount), static_cast<int>(m.courses.size()));
  while (low <= high) {
    int middle = (low + high) / 2;
    const CourseEntry& e = m.courses[static_cast<std::size_t>(middle - 1)];
    std::string_view key =
        WithoutTrailingBlanks(std::string_view(e.courseId.Bytes().data(), e.courseId.kWidth));
    int order = wanted.compare(key);  // by character code; a leading part is the smaller
    if (order == 0) {
      CourseBytes bytes;
      m.courseFile->Read(e.recordNumber, bytes);
      buffer = DecodeCourse(bytes);
      return true;
    }
    if (order > 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return false;
}

}  // namespace bravello
