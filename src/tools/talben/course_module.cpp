/*
 * Runs the course list screen: it draws a page, waits for a key, acts on it and starts again. The
 * file is read anew on each pass, so what a dialog leaves in the list in memory lasts only until
 * then. What carries over is the page number, set from the position a dialog returns. The loop has
 * no exit of its own; Esc and Q go to LeaveTool.
 */
#include "tools/talben/course_module.h"

#include <algorithm>
#include <string>

#include "data/course_list.h"
#include "frame/frame.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "tools/common/tool_frame.h"
#include "tools/common/tool_screen.h"
#include "tools/talben/course_form.h"

namespace bravello {

namespace {

// Twelve courses fill rows 8 to 19. The footer is written on row 21, so more than 13 would run
// into it.
constexpr int kPerPage = 12;
constexpr int kFirstRow = 8;
constexpr int kIdCol = 6;
constexpr int kNameCol = 12;
constexpr int kRatingCol = 47;  // rating k at kRatingCol + 5 (k - 1)

int PageCount(const CourseList& list) {
  // Rounded up, so 13 courses take 2 pages. An empty list still has one page, which keeps the
  // upper bound of the menu's clamp from falling below 0.
  return std::max(1, (list.Count() + kPerPage - 1) / kPerPage);
}

void DrawList(Kit& kit, const CourseList& list, int page) {
  DrawToolHeader(kit, "C O U R S E S", {"Add", "Change", "Delete"});
  DrawBox(kit, 5, 3, 20, 76, kBrightWhite, kBlue, kNoShadow, " Course File ITEM.002 ");
  WriteAt(kit, 6, kIdCol, kLightCyan, kBlue, "I.D.");
  WriteAt(kit, 6, kNameCol, kLightCyan, kBlue, "Course Name");
  for (int k = 1; k <= kCourseRatings; ++k) {
    // The 3 puts the number over the last place of the ##.# mask below it: column 50 for rating 1,
    // whose text starts at 47.
    WriteAt(kit, 6, kRatingCol + 5 * (k - 1) + 3, kLightCyan, kBlue, std::to_string(k));
  }
  WriteAt(kit, 7, 5, kLightCyan, kBlue, std::string(70, '-'));
  int first = page * kPerPage;
  for (int i = 0; i < kPerPage && first + i < list.Count(); ++i) {
    const CourseRecord& c = list.Courses()[static_cast<std::size_t>(first + i)];
    int row = kFirstRow + i;
    WriteAt(kit, row, kIdCol, kBrightWhite, kBlue, c.courseId.Text());
    WriteAt(kit, row, kNameCol, kYellow, kBlue, c.courseName.Text());
    for (int k = 1; k <= kCourseRatings; ++k) {
      WriteAt(kit, row, kRatingCol + 5 * (k - 1), kWhite, kBlue,
              RatingText(c.courseRatings[static_cast<std::size_t>(k)]));
    }
  }
  std::string footer;
  if (list.Count() == 0) {
    footer = " No courses yet:  A adds the first. ";
  } else {
    // On page 1 of 30 courses, first is 12 and last is 24, shown as 13 to 24.
    int last = std::min(first + kPerPage, list.Count());
    footer = " Courses" + JoinedNumber(first + 1) + " to" + JoinedNumber(last) + " of" +
             JoinedNumber(list.Count()) + " ";
    if (PageCount(list) > 1) footer += "   PgUp=Prev  PgDn=Next ";
  }
  PutCentred(kit, 21, 2, 77, kLightGreen, kBlue, footer);
}

}  // namespace

void CourseModuleMenu(Module& m) {
  Kit& kit = m.kit;
  CourseList list;
  int page = 0;
  for (;;) {
    ArmMainMenuTraps(m);
    list = CourseList::Read(m.files());  // as the other programs may have changed it
    // PgUp and PgDn move the page without checking, and the file may have become shorter; both are
    // put right here before drawing.
    page = std::clamp(page, 0, PageCount(list) - 1);
    DrawList(kit, list, page);
    GetKey(kit);
    const std::string key = kit.lastKey;
    int at = -1;
    if (IsEscOrQ(kit)) {
      LeaveTool(m);
    } else if (key == "A") {
      at = AddCourse(m, list);
    } else if (key == "C") {
      at = ChangeCourse(m, list);
    } else if (key == "D") {
      at = DeleteCourse(m, list);
    } else if (key == keycode::kPgDn) {
      ++page;
    } else if (key == keycode::kPgUp) {
      --page;
    } else {
      ShowMessage(kit, msg::kImproperSelection);
    }
    // Position 25 opens page 2, counted from 0. A result of -1 leaves the page as it was, as after
    // a dialog given up or the deletion of the only course.
    if (at >= 0) page = at / kPerPage;
  }
}

}  // namespace bravello
