// The course table, the course look-up, the course screen and the picker on the headless
// machine over a real ITEM.002.
#include "data/course_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "frame/courses.h"
#include "frame/module.h"
#include "frame/profiles.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "records/course_picker.h"

namespace bravello::test {
namespace {

constexpr std::uint8_t kUpScan = 72;
constexpr std::uint8_t kDownScan = 80;

struct CourseBench {
  CourseBench() { WriteDefaultSettings(dir); }

  // Writes the courses in the order given, unsorted, with first ratings 60, 61 and so on, then
  // rebuilds the table. A later call replaces the earlier courses.
  void Courses(const std::vector<std::string>& ids) {
    std::vector<CourseRecord> courses;
    float rating = 60;
    for (const std::string& id : ids) courses.push_back(MakeCourse(id, "LINKS " + id, {rating++}));
    WriteCourses(dir, courses);
    BuildCourseTable(m);
  }
  // Runs the picker to its return; false when the script ran out first.
  bool Pick() {
    // A picker that wants more keys than the script holds ends in ScriptExhausted. Catching it
    // turns a picker that fails to return into a failed assertion that prints `why`.
    try {
      CoursePicker(m, m.courseBuffer);
      return true;
    } catch (const ScriptExhausted& e) {
      why = e.why;
      return false;
    }
  }
  // The identifier on the course screen.
  [[nodiscard]] std::string Shown() const { return Text(10, 30, 4); }
  [[nodiscard]] std::string Text(int row, int col, int length) const {
    return TextAt(m.kit.screen.Page(0), row, col, length);
  }
  [[nodiscard]] const Cell& At(int row, int col) const { return m.kit.screen.Page(0).At(row, col); }
  // Records the course on screen each time the picker waits for its next key.
  HeadlessMachine& Note() {
    // Returns the machine so that a key can be chained: the screen is recorded first, then the key
    // is sent. `shown` therefore holds what stood there before each key.
    return machine.Then([this] { shown.push_back(Shown()); });
  }

  // Declaration order matters: the machine takes the directory's path and the module takes the
  // machine, so each is built after what it uses and destroyed before it.
  TempDir dir;
  HeadlessMachine machine{dir.Path()};
  Module m{machine, kMardek};
  std::vector<std::string> shown;
  std::string why;
};

TEST(CourseTable, BuildsInFileOrderFromWholeRecords) {
  CourseBench b;
  BuildCourseTable(b.m);  // missing: created empty
  EXPECT_EQ(b.m.courseCount, 0);
  EXPECT_TRUE(b.dir.Exists(kCourseFileName));

  WriteCourses(b.dir, {MakeCourse("ZED", "Z", {}), MakeCourse("ABCD", "A", {}),
                       MakeCourse("M", "LAST ONE", {71.5F})});
  // A hundred bytes are less than one record, so this tail must not become a fourth course.
  b.dir.Write(kCourseFileName, b.dir.Read(kCourseFileName) + std::string(100, 'x'));
  BuildCourseTable(b.m);
  ASSERT_EQ(b.m.courseCount, 3);
  std::vector<std::string> ids;
  // Joins the record number, counted from 1, to the identifier with its padding, so one comparison
  // checks both.
  for (const CourseEntry& e : b.m.courses)
    ids.push_back(std::to_string(e.recordNumber) + e.courseId.Text());
  EXPECT_EQ(ids, (std::vector<std::string>{"1ZED ", "2ABCD", "3M   "}));
  // Building the table reads through the module's course buffer, which is left holding the last
  // whole record.
  EXPECT_EQ(b.m.courseBuffer, MakeCourse("M", "LAST ONE", {71.5F}));
  EXPECT_TRUE(b.m.kit.screen.Cursor().visible);
}

TEST(CourseTable, LookUpRemovesTrailingBlanksOnBothSides) {
  CourseBench b;
  // The identifiers are in ascending order, which the look-up depends on; the last picker test
  // shows what happens otherwise.
  b.Courses({"A", "ABC", "ABCD", "B7", "Z"});
  struct Case {
    std::string id;
    bool found;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{"ABC", true, "LINKS ABC"},
                                         {"ABC ", true, "LINKS ABC"},
                                         {"A", true, "LINKS A"},
                                         {"ABCD", true, "LINKS ABCD"},
                                         {"Z", true, "LINKS Z"},
                                         {"AB", false, ""},
                                         {"ABCE", false, ""},
                                         {"", false, ""},
                                         {"b7", false, ""},
                                         {" A", false, ""}}) {
    // A fresh buffer for each case proves that a failed look-up leaves the caller's record alone.
    CourseRecord buffer = MakeCourse("KEEP", "UNTOUCHED", {1});
    EXPECT_EQ(LookUpCourse(b.m, c.id, buffer), c.found) << "'" << c.id << "'";
    EXPECT_EQ(buffer.courseName.Trimmed(), c.found ? c.name : "UNTOUCHED") << "'" << c.id << "'";
  }
}

TEST(CourseTable, AFileOfMoreThanTheTableHoldsGivesItsFirstCourses) {
  CourseBench b;
  std::vector<std::string> ids;
  // Numbering starts at C101 so that the identifiers have equal width and ascend, as long as they
  // stay at three digits. There is one more than the table holds.
  for (int n = 1; n <= kCourseCapacity + 1; ++n) ids.push_back("C" + std::to_string(100 + n));
  b.Courses(ids);
  EXPECT_EQ(b.m.courseCount, kCourseCapacity);
  CourseRecord buffer;
  EXPECT_TRUE(LookUpCourse(b.m, ids[kCourseCapacity - 1], buffer));
  // Index kCourseCapacity is the first course past the table. It cannot be found, though the size
  // check below shows that its record stays in the file.
  EXPECT_FALSE(LookUpCourse(b.m, ids[kCourseCapacity], buffer));
  EXPECT_EQ(b.dir.Read(kCourseFileName).size(), (kCourseCapacity + 1) * kCourseRecordSize);
}

TEST(CourseScreen, DrawsEveryTextAtItsPlaceAndColour) {
  CourseBench b;
  // The ratings probe the number format: 70.25 is an exact half and shows as 70.3, 9.95F lies just
  // below 9.95 and shows as 9.9, and 100.5 is too wide for its field and gets a leading percent
  // sign.
  CourseRecord c = MakeCourse("ABC", "DUNHOLT NORTH", {70.25F, 9.95F, 0, 72, -3.5F, 100.5F});
  ShowCourse(b.m, c);

  std::string keyLine = "  \x18 =Prev  \x19 =Next" + std::string(50, ' ') + "Esc=Quit  ";
  EXPECT_EQ(b.Text(3, 1, 78), keyLine);
  // Keys are bright white, their meanings blue and the blanks black. Esc=Quit fills columns 69 to
  // 76, and the Q at 73 is white because it is a key that leaves too.
  for (int col = 1; col <= 78; ++col) {
    bool label =
        col == 3 || col == 4 || col == 12 || col == 13 || (col >= 69 && col <= 71) || col == 73;
    bool meaning =
        (col >= 5 && col <= 9) || (col >= 14 && col <= 18) || col == 72 || (col >= 74 && col <= 76);
    EXPECT_EQ(b.At(3, col).fg, label ? 15 : meaning ? 1 : 0) << "column " << col;
    EXPECT_EQ(b.At(3, col).bg, 3) << "column " << col;
  }

  // In code page 437, 201 and 188 are the top left and bottom right double-line corners, so the
  // box spans rows 9 to 14 and columns 13 to 69. Its shadow falls one row and one column further.
  EXPECT_EQ(b.At(9, 13).ch, 201);
  EXPECT_EQ(b.At(14, 69).ch, 188);
  EXPECT_EQ(b.At(15, 70).ch, 219);  // shadow, black
  EXPECT_EQ(b.At(15, 70).fg, 0);
  EXPECT_EQ(b.Text(10, 15, 19), " Course I.D. : ABC ");
  EXPECT_EQ(b.Text(11, 15, 49), " Course Name : DUNHOLT NORTH" + std::string(21, ' '));
  EXPECT_EQ(b.Text(12, 14, 55),
            " " + std::string(17, '-') + "  Course Ratings:  " + std::string(17, '-') + " ");
  EXPECT_EQ(b.At(12, 32).fg, 13);
  EXPECT_EQ(b.At(12, 31).fg, 15);
  EXPECT_EQ(b.Text(13, 15, 54), "1: 70.3  2:  9.9  3:  0.0  4: 72.0  5: -3.5  6: %100.5");
  const int labelColours[] = {12, 14, 9, 15, 11, 10};
  // Each rating takes nine columns, with the value three after its label: for k = 2 the label is
  // at 33 and the value at 36.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(b.At(13, 15 + 9 * k).fg, labelColours[k]) << "label " << k + 1;
    EXPECT_EQ(b.At(13, 18 + 9 * k).fg, 7) << "value " << k + 1;
    EXPECT_EQ(b.At(13, 18 + 9 * k).bg, 1) << "value " << k + 1;
  }
}

TEST(CoursePicker, ArrowsWrapAtBothEndsAndEscOrQLeavesTheScreenOnPage1) {
  for (char leave : {'\x1b', 'Q', 'q'}) {
    CourseBench b;
    b.Courses({"A", "B", "C"});
    // Up from A wraps to C; the four Downs then give A, B, C and A again, the second wrap being
    // from C to A.
    b.Note().Ext(kUpScan);
    b.Note().Ext(kDownScan);
    b.Note().Ext(kDownScan);
    b.Note().Ext(kDownScan);
    b.Note().Ext(kDownScan);
    b.Note().Press(Key(leave));
    ASSERT_TRUE(b.Pick()) << b.why;
    EXPECT_EQ(b.shown, (std::vector<std::string>{"A   ", "C   ", "A   ", "B   ", "C   ", "A   "}));
    // Leaving copies the finished screen to page 1, so both pages must match.
    EXPECT_EQ(b.m.kit.screen.Page(1), b.m.kit.screen.Page(0));
    EXPECT_EQ(b.m.courseBuffer.courseId.Trimmed(), "A");
  }
}

TEST(CoursePicker, OneCourseStaysUnderBothArrowsAndEachCallStartsAtTheFirst) {
  CourseBench b;
  b.Courses({"ONE"});
  b.Note().Ext(kUpScan);
  b.Note().Ext(kDownScan);
  b.Note().Esc();
  ASSERT_TRUE(b.Pick()) << b.why;
  EXPECT_EQ(b.shown, (std::vector<std::string>{"ONE ", "ONE ", "ONE "}));

  b.Courses({"A", "B"});
  // The record runs on across calls, so the entries of the first part are dropped.
  b.shown.clear();
  // Sent without Note, so the first call records just B. The second call then records A, which
  // shows that the picker starts over and does not resume at B.
  b.machine.Ext(kDownScan);
  b.Note().Esc();
  ASSERT_TRUE(b.Pick()) << b.why;
  b.Note().Esc();
  ASSERT_TRUE(b.Pick()) << b.why;
  EXPECT_EQ(b.shown, (std::vector<std::string>{"B   ", "A   "}));
}

TEST(CoursePicker, AnImproperKeyShowsMessage8OverTheSavedScreenAndRestartsAtTheFirstCourse) {
  CourseBench b;
  b.Courses({"A", "B", "C"});
  // Filled by an action that runs inside Pick and compared again afterwards, so it is declared
  // outside the script.
  TextPage courseB;
  b.machine.Ext(kDownScan);
  b.machine.Then([&] { courseB = b.m.kit.screen.Page(0); });
  b.machine.Press(Key('X'));
  b.machine.Then([&] {  // the message box waits
    EXPECT_EQ(b.Text(18, 19, 38), " You have made an improper selection !");
    // While the box is up, page 3 holds the screen it covers.
    EXPECT_EQ(b.m.kit.screen.Page(3), courseB);
  });
  b.machine.Press(Key('\r'));  // closes the message, nothing more
  b.machine.Esc();
  ASSERT_TRUE(b.Pick()) << b.why;
  EXPECT_TRUE(b.machine.ScriptDone());
  // The picker ended on the first course, drawn over the restored screen: no box is left.
  const TextPage& ended = b.m.kit.screen.Page(1);
  EXPECT_EQ(TextAt(ended, 10, 30, 4), "A   ");
  // Row 18 carried the message text. It lies below the course box, so it is the same for A and B
  // and any difference would be a remnant of the message.
  EXPECT_EQ(TextAt(ended, 18, 1, 80), TextAt(courseB, 18, 1, 80));
  EXPECT_EQ(TextAt(ended, 19, 1, 80), TextAt(courseB, 19, 1, 80));
}

TEST(CoursePicker, AnIdentifierTheSearchCannotFindShowsMessage6AndLeavesPage1) {
  CourseBench b;
  b.Courses({"A", "C", "B"});  // out of order: B lies where the search does not look
  // A mark on page 1 makes an unwanted copy of the course screen visible, since leaving by Esc
  // would overwrite it.
  b.m.kit.screen.Page(1).At(1, 1).ch = 'P';
  TextPage before = b.m.kit.screen.Page(1);
  b.Note().Ext(kDownScan);
  b.Note().Ext(kDownScan);
  b.machine.Then([&] { EXPECT_EQ(b.Text(18, 18, 39), " There are NO RECORDS in the database !"); });
  // Closes the message, after which the picker returns by itself: the script has no Esc, so a
  // picker that went on would exhaust it and fail the assertion.
  b.machine.Press(Key(' '));
  ASSERT_TRUE(b.Pick()) << b.why;
  EXPECT_EQ(b.shown, (std::vector<std::string>{"A   ", "C   "}));
  EXPECT_EQ(b.m.kit.screen.Page(1), before);
  EXPECT_TRUE(b.machine.ScriptDone());
}

}  // namespace
}  // namespace bravello::test
