/*
 * Drives the course editor, CourseModuleMenu, with scripted keys on the headless machine and
 * checks the screen and the course file ITEM.002 it leaves. A test puts courses into the temporary
 * directory, queues keys and looks on p.machine, and then calls p.Run, which plays them. The queue
 * must be complete before Run, and a string filled by a Then callback is meaningful only after Run
 * has returned. StoredCourses decodes the file again, so the checks rest on what was written and
 * not on the editor's own memory.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/course_list.h"
#include "frame/courses.h"
#include "harness/club.h"
#include "tool_bench.h"
#include "tools/talben/course_module.h"

namespace bravello::test {
namespace {

std::vector<CourseRecord> StoredCourses(const TempDir& dir) {
  // A remainder means that the file ends inside a record. The check reports it without stopping,
  // and the loop below then decodes the whole records only.
  std::string bytes = dir.Read("ITEM.002");
  EXPECT_EQ(bytes.size() % kCourseRecordSize, 0U);
  std::vector<CourseRecord> out;
  // The bound tests the end of a record, not its start, so copy_n cannot read past the string; an
  // empty file gives an empty list.
  for (std::size_t at = 0; at + kCourseRecordSize <= bytes.size(); at += kCourseRecordSize) {
    CourseBytes record{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kCourseRecordSize,
                reinterpret_cast<char*>(record.data()));
    out.push_back(DecodeCourse(record));
  }
  return out;
}

// File order is kept, so comparing the result with a list of ids checks the sorting as well as
// which courses are there.
std::vector<std::string> Ids(const std::vector<CourseRecord>& courses) {
  std::vector<std::string> ids;
  for (const CourseRecord& c : courses) ids.push_back(c.courseId.Trimmed());
  return ids;
}

// Two courses with the course module's own bytes filled in, as an older file may hold them.
std::vector<CourseRecord> TwoCourses() {
  // The two ids are already in order, BRV before PINE, so a test that needs an unsorted file has
  // to reverse them.
  CourseRecord brv = MakeCourse("BRV", "The Bravello", {70.3f, 68.8f, 0, 0, 0, 0});
  CourseRecord pine = MakeCourse("PINE", "Pine Hollow", {72, 71.5f, 69, 0, 0, 34.2f});
  // The bytes count up from 1 and so differ from the blanks of a new course; a byte lost, moved or
  // blanked by the editor makes the record comparison fail.
  for (std::size_t i = 0; i < brv.extraA.size(); ++i)
    brv.extraA[i] = static_cast<std::uint8_t>(i + 1);
  // The values run from 200 to 249 and start again, which stays within a byte: i = 49 gives 249, i
  // = 50 gives 200.
  for (std::size_t i = 0; i < pine.extraB.size(); ++i)
    pine.extraB[i] = static_cast<std::uint8_t>(200 + i % 50);
  return {brv, pine};
}

// The six ratings typed one by one.
std::string Ratings(const std::vector<std::string>& r) {
  // Every rating gets its own Enter, so {"70", "0"} becomes "70\r0\r" and answers exactly two
  // prompts.
  std::string keys;
  for (const std::string& x : r) keys += x + "\r";
  return keys;
}

// The new id sorts before both stored ones, so the add has to move the existing records along
// instead of appending.
TEST(TalbenTest, AddsACourseInIdOrderThatTheModulesFind) {
  ToolRun p("TALBEN");
  WriteCourses(p.dir, TwoCourses());
  std::string listed;
  // Runs before the first key: the list starts at row 8, so row 9 shows the second course, PINE.
  p.machine.Then([&] { listed = p.Row(9); });
  // The id is typed in small letters and is expected as AUG both on the screen and in the file.
  p.machine.Type("a").Type("aug\r").Type("Augusta National\r");
  // The six answers go to courseRatings[1] to courseRatings[6]: 72.5 is read back at index 1 and
  // 64 at index 6.
  p.machine.Type(Ratings({"72.5", "70", "0", "35.1", "44", "64"}));
  p.machine.Enter();  // add it
  std::string firstRow;
  // The first row is read after the add and before Esc, while the list is still on the screen.
  p.machine.Idle(1.5).Then([&] { firstRow = p.Row(8); }).Esc();
  p.Run(CourseModuleMenu);

  EXPECT_TRUE(Shows(listed, "PINE  Pine Hollow")) << listed;
  EXPECT_TRUE(Shows(firstRow, "AUG   Augusta National")) << firstRow;
  ASSERT_TRUE(p.WentToManager()) << p.Dump();
  std::vector<CourseRecord> stored = StoredCourses(p.dir);
  EXPECT_EQ(Ids(stored), (std::vector<std::string>{"AUG", "BRV", "PINE"}));
  const CourseRecord& aug = stored[0];
  EXPECT_EQ(aug.courseName.Trimmed(), "Augusta National");
  EXPECT_EQ(aug.courseRatings[1], 72.5f);
  EXPECT_EQ(aug.courseRatings[3], 0.0f);
  EXPECT_EQ(aug.courseRatings[4], 35.1f);
  EXPECT_EQ(aug.courseRatings[6], 64.0f);
  // A new course holds blanks in the course module's own bytes.
  EXPECT_TRUE(std::all_of(aug.extraA.begin(), aug.extraA.end(), [](auto b) { return b == ' '; }));
  EXPECT_TRUE(std::all_of(aug.extraB.begin(), aug.extraB.end(), [](auto b) { return b == ' '; }));
  // The others are as they were, byte for byte.
  EXPECT_EQ(stored[1], TwoCourses()[0]);
  EXPECT_EQ(stored[2], TwoCourses()[1]);

  // The manager's module finds every course by the binary search of its course table.
  Program manager(kMardek, p.dir);
  // The table has to be built before the look-ups. A binary search depends on sorted ids, so
  // finding all three also confirms the order in which the editor wrote them.
  BuildCourseTable(manager.module);
  for (const char* id : {"AUG", "BRV", "PINE"}) {
    CourseRecord found;
    EXPECT_TRUE(LookUpCourse(manager.module, id, found)) << id;
    EXPECT_EQ(found.courseId.Trimmed(), id);
  }
}

// One change touches the name, a rating and the id, and the saved record has to move to its new
// place with its other bytes intact.
TEST(TalbenTest, ChangeKeepsTheCourseModulesBytesAndTheOrder) {
  ToolRun p("TALBEN");
  WriteCourses(p.dir, TwoCourses());
  p.machine.Type("c").Type("brv\r");
  p.machine.Type("n").Type("Bravello Old Course\r");
  // The digit is the index of the rating: 3 selects courseRatings[3], which the check below
  // expects as 66.6.
  p.machine.Type("3").Type("66.6\r");
  p.machine.Type("i").Type("ZED\r");  // now sorts after PINE
  // Enter answers the question after "s" with yes; the Esc that follows leaves the editor.
  p.machine.Type("s").Enter().Esc();
  p.Run(CourseModuleMenu);
  ASSERT_TRUE(p.WentToManager()) << p.Dump();
  std::vector<CourseRecord> stored = StoredCourses(p.dir);
  // Fatal on a mismatch, because the checks below index both records.
  ASSERT_EQ(Ids(stored), (std::vector<std::string>{"PINE", "ZED"}));
  // Starting from the original record brings its extraA and extraB into the comparison, so losing
  // them in the change would show.
  CourseRecord expected = TwoCourses()[0];
  expected.courseId.Set("ZED");
  expected.courseName.Set("Bravello Old Course");
  expected.courseRatings[3] = 66.6f;
  EXPECT_EQ(stored[1], expected);
  EXPECT_EQ(stored[0], TwoCourses()[1]);
}

TEST(TalbenTest, EnterAloneGivesTheNameAndRatingTheHelpNames) {
  ToolRun p("TALBEN");
  // After the id, Enter alone answers the name and the first two ratings; the four zeros fill the
  // remaining ratings and "y" confirms the add. The test writes no courses first, so the one
  // stored record comes from this add.
  p.machine.Type("a").Type("b1\r").Enter().Type("\r\r0\r0\r0\r0\r").Type("y").Esc();
  p.Run(CourseModuleMenu);
  std::vector<CourseRecord> stored = StoredCourses(p.dir);
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0].courseName.Trimmed(), "The Bravello");
  EXPECT_EQ(stored[0].courseRatings[1], 70.0f);
  EXPECT_EQ(stored[0].courseRatings[2], 70.0f);
  EXPECT_EQ(stored[0].courseRatings[3], 0.0f);
}

// A refused entry is played in three steps: keys leads to the message box, a blank closes it, and
// after answers whatever prompt is then open.
struct Refusal {
  const char* what;
  std::string keys;  // from the main menu to the refusal
  // Screen row of the message: 17 when the entry is too long, 18 for the other refusals.
  int row;
  std::string text;
  std::string after;  // from the key closing the box back to the main menu, nothing written
};

TEST(TalbenTest, RefusesBadIdsNamesAndRatings) {
  // The box says why: the course list's own sentences.
  const std::string badId = "A course id is 1 to 4 characters without blanks.";
  const std::string inUse = "That course id is already in use.";
  const std::string badRating = "A rating is 0 (unused tee), 26 to 44 or 64 to 84.";
  const std::string notFound = "There is no course with that id.";
  const std::string tooLong = " Characters EXCEED maximum !";
  // A refused answer is asked again, so after must still supply it. When the first rating is
  // refused, six ratings are left to type; in "rating between the limits" 70 was taken and 50
  // refused, so five are left. The closing "n" declines the finished add. In "rating not a number"
  // the second character is the letter O.
  const Refusal cases[] = {
      {"id too long", "aABCDE\r", 17, tooLong, "\r"},
      {"id with a blank", "aA B\r", 18, badId, "\r"},
      {"duplicate id", "apine\r", 18, inUse, "\r"},
      {"duplicate id, changed", "cbrv\ripine\r", 18, inUse, "\r\x1b"},
      {"name too long", "aNEW\r" + std::string(35, 'n') + "\r", 17, tooLong,
       "Name\r" + Ratings({"70", "70", "70", "70", "70", "70"}) + "n"},
      {"rating below 26", "aNEW\rName\r25.9\r", 18, badRating,
       Ratings({"70", "70", "70", "70", "70", "70"}) + "n"},
      {"rating between the limits", "aNEW\rName\r70\r50\r", 18, badRating,
       Ratings({"70", "70", "70", "70", "70"}) + "n"},
      {"rating above 84", "aNEW\rName\r84.1\r", 18, badRating,
       Ratings({"70", "70", "70", "70", "70", "70"}) + "n"},
      {"rating not a number", "aNEW\rName\r7O\r", 18, badRating,
       Ratings({"70", "70", "70", "70", "70", "70"}) + "n"},
      {"rating too long", "aNEW\rName\r70.25\r", 17, tooLong,
       Ratings({"70", "70", "70", "70", "70", "70"}) + "n"},
      {"unknown id to change", "cXX\r", 18, notFound, "\r"},
      {"unknown id to delete", "dXX\r", 18, notFound, "\r"},
  };
  for (const Refusal& c : cases) {
    // A new run with its own directory for every case, so one case cannot change the file or the
    // screen of the next.
    ToolRun p("TALBEN");
    WriteCourses(p.dir, TwoCourses());
    const std::string before = p.dir.Read("ITEM.002");
    std::string shown;
    // The row has to be read before the blank is pressed, since that key closes the box.
    p.machine.Type(c.keys).Then([&] { shown = p.Row(c.row); }).Press(Key(' '));
    // This Esc ends the program only from the main menu. If after stopped short, Esc would merely
    // leave a prompt and the WentToManager check would fail.
    p.machine.Type(c.after).Esc();
    p.Run(CourseModuleMenu);
    EXPECT_TRUE(Shows(shown, c.text)) << c.what << "\n" << shown;
    EXPECT_TRUE(p.WentToManager()) << c.what << "\n" << p.Dump();
    EXPECT_EQ(p.dir.Read("ITEM.002"), before) << c.what;
  }
}

// A name with a letter of code page 437 typed on the keyboard (ü is code 129) is taken as it
// is, as the golfers' names are; the modules show it from the file.
TEST(TalbenTest, TakesCourseNamesInCodePage437) {
  ToolRun p("TALBEN");
  // The escape \x81 ends before the "g", which is not a hexadecimal digit; a letter from a to f
  // there would be read as part of the number.
  p.machine.Type("a").Type("mug\r").Type("M\x81ggelsee\r");
  p.machine.Type(Ratings({"70", "0", "0", "0", "0", "0"})).Enter().Idle(1.5).Esc();
  p.Run(CourseModuleMenu);
  ASSERT_TRUE(p.WentToManager()) << p.Dump();
  std::vector<CourseRecord> stored = StoredCourses(p.dir);
  ASSERT_EQ(stored.size(), 1U);
  EXPECT_EQ(stored[0].courseName.Trimmed(), "M\x81ggelsee");
}

// Esc leaves every prompt: at the add's prompts it leaves the add with nothing written; at a
// change's prompt it keeps the value as it was; at "Leave without saving" Enter stays.
TEST(TalbenTest, EscLeavesThePromptsAndEnterDoesNotLoseAChange) {
  // The three scripts press Esc at the id, at the name and at the second rating, after one rating
  // has been accepted.
  for (const std::string& add :
       {std::string("a\x1b"), std::string("aNEW\r\x1b"), std::string("aNEW\rName\r70\r\x1b")}) {
    ToolRun p("TALBEN");
    WriteCourses(p.dir, TwoCourses());
    const std::string before = p.dir.Read("ITEM.002");
    p.machine.Type(add).Esc();
    p.Run(CourseModuleMenu);
    EXPECT_TRUE(p.WentToManager()) << add << "\n" << p.Dump();
    EXPECT_EQ(p.dir.Read("ITEM.002"), before) << add;
  }
  ToolRun p("TALBEN");
  WriteCourses(p.dir, TwoCourses());
  std::string question;
  // Esc comes before Enter here, so the typed 71 has to be dropped. Rating 2 is then the only
  // difference the saved record may show.
  p.machine.Type("cbrv\r").Type("1").Type("71").Esc();          // rating 1 kept
  p.machine.Type("n").Esc().Type("i").Esc();                    // the name and the id kept
  p.machine.Type("2").Type("65\r");                             // rating 2 changed
  p.machine.Esc().Then([&] { question = p.Row(13); }).Enter();  // Enter: stay
  // These keys work only if Enter at the question stayed in the editor with the changed rating
  // still held.
  p.machine.Type("s").Enter().Idle(1.5).Esc();
  p.Run(CourseModuleMenu);
  EXPECT_TRUE(Shows(question, "Leave without saving the changes ? (Y or *N)")) << question;
  ASSERT_TRUE(p.WentToManager()) << p.Dump();
  CourseRecord expected = TwoCourses()[0];
  expected.courseRatings[2] = 65;
  EXPECT_EQ(StoredCourses(p.dir)[0], expected);
}

// The refusal comes directly after "a", before an id is asked for, so one key to close the message
// and one Esc end the run.
TEST(TalbenTest, NoFiftyFirstCourse) {
  ToolRun p("TALBEN");
  std::vector<CourseRecord> fifty;
  for (int i = 0; i < kMaxCourses; ++i) {
    // Numbering from 10 keeps two digits in every id, C10 to C59, so the order of the text is the
    // order of the numbers.
    fifty.push_back(MakeCourse("C" + std::to_string(10 + i), "Course", {70, 0, 0, 0, 0, 0}));
  }
  WriteCourses(p.dir, fifty);
  std::string shown;
  p.machine.Type("a").Then([&] { shown = p.MessageLine(); }).Press(Key(' ')).Esc();
  p.Run(CourseModuleMenu);
  EXPECT_TRUE(Shows(shown, "The course file is full: the modules keep 50 courses.")) << shown;
  EXPECT_EQ(StoredCourses(p.dir).size(), 50U);
}

TEST(TalbenTest, DeletesOnlyWhenConfirmed) {
  ToolRun p("TALBEN");
  WriteCourses(p.dir, TwoCourses());
  // "n" at the question must leave the file alone; the callback below reads it from disk in the
  // middle of the run, before the second attempt.
  p.machine.Type("dbrv\r").Type("n");
  p.machine.Then([&] { EXPECT_EQ(StoredCourses(p.dir).size(), 2U); });
  // The same deletion again, this time confirmed by Enter alone.
  p.machine.Type("dbrv\r").Enter().Esc();
  p.Run(CourseModuleMenu);
  EXPECT_EQ(Ids(StoredCourses(p.dir)), (std::vector<std::string>{"PINE"}));
}

TEST(TalbenTest, AFileOutOfOrderIsWrittenInOrder) {
  ToolRun p("TALBEN");
  std::vector<CourseRecord> courses = TwoCourses();
  std::reverse(courses.begin(), courses.end());
  // The file now holds PINE, BRV, AB. Adding ABC has to sort the old records too, not just find a
  // place for the new one.
  courses.push_back(MakeCourse("AB", "Short Id", {30, 0, 0, 0, 0, 0}));
  WriteCourses(p.dir, courses);
  p.machine.Type("a")
      .Type("ABC\rName\r")
      .Type(Ratings({"70", "70", "70", "70", "70", "70"}))
      .Enter()
      .Esc();
  p.Run(CourseModuleMenu);
  // A leading part sorts first: AB before ABC.
  EXPECT_EQ(Ids(StoredCourses(p.dir)), (std::vector<std::string>{"AB", "ABC", "BRV", "PINE"}));
}

TEST(TalbenTest, F10InTheMiddleOfAnAddLeavesTheFileAlone) {
  ToolRun p("TALBEN");
  WriteCourses(p.dir, TwoCourses());
  const std::string before = p.dir.Read("ITEM.002");
  // F10 is pressed at the second rating prompt and no key follows it, so it has to leave both the
  // add and the editor by itself.
  p.machine.Type("a").Type("NEW\rName\r70\r").Press(ExtKey(scan::kF10));
  p.Run(CourseModuleMenu);
  EXPECT_TRUE(p.WentToManager());
  EXPECT_EQ(p.dir.Read("ITEM.002"), before);
}

TEST(TalbenTest, PagesThroughMoreCoursesThanAScreenHolds) {
  ToolRun p("TALBEN");
  std::vector<CourseRecord> many;
  for (int i = 0; i < 30; ++i)
    many.push_back(MakeCourse("C" + std::to_string(10 + i), "Course", {70, 0, 0, 0, 0, 0}));
  WriteCourses(p.dir, many);
  std::vector<std::string> firstIds;
  // Reads four characters of the first list row, which is why the three-letter ids are expected
  // with a blank behind them.
  auto look = [&] { firstIds.push_back(p.Text(8, 6, 4)); };
  p.machine.Then(look).Ext(scan::kPgDn).Then(look).Ext(scan::kPgDn).Then(look);
  p.machine.Ext(scan::kPgDn).Then(look).Ext(scan::kPgUp).Then(look).Esc();
  p.Run(CourseModuleMenu);
  // A page moves by 12 courses: C10, C22, C34. The last page holds only C34 to C39, so another
  // PgDn stays there and PgUp goes back to C22.
  EXPECT_EQ(firstIds, (std::vector<std::string>{"C10 ", "C22 ", "C34 ", "C34 ", "C22 "}));
}

}  // namespace
}  // namespace bravello::test
