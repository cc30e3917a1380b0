#include "data/course_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "platform/errors.h"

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
  m.courseFile =
      std::make_unique<RecordFile>(m.files(), std::string(kCourseFileName), kCourseRecordSize);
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
      if (!m.courseFile) throw RunTimeError{err::kBadFileNameOrNumber, "course file not open"};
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

void CoursePicker(Module& m, CourseRecord& buffer) {
  Kit& kit = m.kit;
  if (m.courseCount < 1 || m.courses.empty()) {  // callers check first; never index an empty table
    ShowMessage(kit, 6);
    return;
  }
  m.coursePosition = 1;
  for (;;) {
    const CourseEntry& e = m.courses[static_cast<std::size_t>(m.coursePosition - 1)];
    if (!LookUpCourse(m, e.courseId.Text(), buffer)) {
      ShowMessage(kit, 6);
      return;
    }
    kit.screen.SetColour(15, 1);
    ShowCourse(m, buffer);
    GetKey(kit);
    if (IsEscOrQ(kit)) {
      kit.screen.CopyPage(0, 1);
      return;
    }
    if (kit.lastKey == keycode::kUp || kit.lastKey == keycode::kDown) {
      int position = m.coursePosition + (kit.lastKey == keycode::kUp ? -1 : 1);
      if (position > m.courseCount) position = 1;
      if (position < 1) position = m.courseCount;
      m.coursePosition = static_cast<std::int16_t>(position);
      continue;
    }
    kit.screen.CopyPage(0, 3);
    ShowMessage(kit, 8);
    kit.screen.CopyPage(3, 0);
    m.coursePosition = 1;
  }
}

void ShowCourse(Module& m, const CourseRecord& course) {
  Kit& kit = m.kit;
  WriteAt(kit, 3, 1, 0, 3, std::string(78, ' '));
  WriteAt(kit, 3, 3, 15, 3, "\x18 ");
  WriteAt(kit, 3, 12, 15, 3, "\x19 ");
  WriteAt(kit, 3, 69, 15, 3, "Esc");
  WriteAt(kit, 3, 5, 1, 3, "=Prev");
  WriteAt(kit, 3, 14, 1, 3, "=Next");
  WriteAt(kit, 3, 72, 1, 3, "= uit");
  WriteAt(kit, 3, 73, 15, 3, "Q");

  DrawBox(kit, 9, 13, 14, 69, 15, 1, 0, "");
  WriteAt(kit, 10, 15, 15, 1, " Course I.D. : " + course.courseId.Text());
  WriteAt(kit, 11, 15, 15, 1, " Course Name : " + course.courseName.Text());
  WriteAt(kit, 12, 15, 15, 1, std::string(53, '-'));
  PutCentred(kit, 12, 15, 69, 13, 1, "  Course Ratings:  ");
  static constexpr std::array<int, kCourseRatings> kLabelColours = {12, 14, 9, 15, 11, 10};
  for (int k = 1; k <= kCourseRatings; ++k) {
    int col = 15 + 9 * (k - 1);
    WriteAt(kit, 13, col, kLabelColours[static_cast<std::size_t>(k - 1)], 1,
            std::to_string(k) + ": ");
    WriteAt(kit, 13, col + 3, 7, 1,
            FormatMask("##.#", course.courseRatings[static_cast<std::size_t>(k)]));
  }
}

}  // namespace bravello
