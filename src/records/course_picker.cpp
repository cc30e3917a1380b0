/*
 * Shows one course at a time and moves through the module's course table by key. The table entry
 * supplies only the course id; LookUpCourse fills the buffer from it, and ShowCourse draws the
 * buffer. After Esc or Q, m.coursePosition and the buffer both stand at the course last shown.
 */
#include "records/course_picker.h"

#include <array>
#include <string>

#include "frame/courses.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"

namespace bravello {

void CoursePicker(Module& m, CourseRecord& buffer) {
  Kit& kit = m.kit;
  if (m.courseCount < 1 || m.courses.empty()) {  // callers check first; never index an empty table
    ShowMessage(kit, msg::kNoRecords);
    return;
  }
  m.coursePosition = 1;
  for (;;) {
    // Positions count from 1, the table from 0.
    const CourseEntry& e = m.courses[static_cast<std::size_t>(m.coursePosition - 1)];
    if (!LookUpCourse(m, e.courseId.Text(), buffer)) {
      ShowMessage(kit, msg::kNoRecords);
      return;
    }
    kit.screen.SetColour(kBrightWhite, kBlue);
    ShowCourse(m, buffer);
    GetKey(kit);
    if (IsEscOrQ(kit)) {
      kit.screen.CopyPage(0, 1);
      return;
    }
    if (kit.lastKey == keycode::kUp || kit.lastKey == keycode::kDown) {
      // Worked out as an int, so the step past either end is seen before narrowing. With 3
      // courses, Down from 3 gives 4 and wraps to 1; Up from 1 gives 0 and wraps to 3.
      int position = m.coursePosition + (kit.lastKey == keycode::kUp ? -1 : 1);
      if (position > m.courseCount) position = 1;
      if (position < 1) position = m.courseCount;
      m.coursePosition = static_cast<std::int16_t>(position);
      continue;
    }
    // Page 3 keeps the screen while the message is up; ShowCourse redraws only its key line and
    // box, not the rest.
    kit.screen.CopyPage(0, 3);
    ShowMessage(kit, msg::kImproperSelection);
    kit.screen.CopyPage(3, 0);
    m.coursePosition = 1;
  }
}

void ShowCourse(Module& m, const CourseRecord& course) {
  Kit& kit = m.kit;
  WriteAt(kit, 3, 1, kBlack, kCyan, std::string(78, ' '));
  WriteAt(kit, 3, 3, kBrightWhite, kCyan, "\x18 ");
  WriteAt(kit, 3, 12, kBrightWhite, kCyan, "\x19 ");
  WriteAt(kit, 3, 69, kBrightWhite, kCyan, "Esc");
  WriteAt(kit, 3, 5, kBlue, kCyan, "=Prev");
  WriteAt(kit, 3, 14, kBlue, kCyan, "=Next");
  // The gap after the equals sign is column 73, where the bright Q goes next.
  WriteAt(kit, 3, 72, kBlue, kCyan, "= uit");
  WriteAt(kit, 3, 73, kBrightWhite, kCyan, "Q");

  DrawBox(kit, 9, 13, 14, 69, kBrightWhite, kBlue, kBlack, "");
  WriteAt(kit, 10, 15, kBrightWhite, kBlue, " Course I.D. : " + course.courseId.Text());
  WriteAt(kit, 11, 15, kBrightWhite, kBlue, " Course Name : " + course.courseName.Text());
  WriteAt(kit, 12, 15, kBrightWhite, kBlue, std::string(53, '-'));
  PutCentred(kit, 12, 15, 69, kLightMagenta, kBlue, "  Course Ratings:  ");
  static constexpr std::array<int, kCourseRatings> kLabelColours = {
      kLightRed, kYellow, kLightBlue, kBrightWhite, kLightCyan, kLightGreen};
  for (int k = 1; k <= kCourseRatings; ++k) {
    // Nine columns per rating: the first label is at 15, the sixth at 60 with its number at 63.
    int col = 15 + 9 * (k - 1);
    WriteAt(kit, 13, col, kLabelColours[static_cast<std::size_t>(k - 1)], kBlue,
            std::to_string(k) + ": ");
    // Ratings are read from index 1, while the colours start at 0.
    WriteAt(kit, 13, col + 3, kWhite, kBlue,
            FormatMask("##.#", course.courseRatings[static_cast<std::size_t>(k)]));
  }
}

}  // namespace bravello
