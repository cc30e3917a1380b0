/*
 * Checks the course list in memory and its round trip through ITEM.002. Course builds a record
 * that Add accepts unless the id or rating is bad, and Ids turns a list back into plain ids so
 * that one comparison covers both content and order. Most tests work in memory; the last one puts
 * encoded records into a temporary club, reads them as a list and writes that back.
 */
#include "data/course_list.h"

#include <gtest/gtest.h>

#include "data/index_types.h"
#include "temp_club.h"

namespace bravello::test {
namespace {

CourseRecord Course(std::string_view id, float rating = 70) {
  std::array<float, kCourseRatings + 1> r{};
  // Ratings count from 1: the array has one place more than kCourseRatings, and place 0 stays
  // zero.
  r[1] = rating;
  return NewCourse(id, "Name", r);
}

std::vector<std::string> Ids(const CourseList& list) {
  std::vector<std::string> ids;
  for (const CourseRecord& c : list.Courses()) ids.push_back(CourseKey(c));
  return ids;
}

TEST(CourseListTest, AddKeepsIdOrderByCharacterCode) {
  CourseList list;
  // Digits come before capitals and capitals before small letters ('9' is 57, 'Z' 90, 'a' 97), and
  // a prefix comes before the longer id.
  for (const char* id : {"PINE", "AB", "ABC", "a1", "Z", "9"}) {
    EXPECT_EQ(list.Add(Course(id)), CourseRefusal::kNone) << id;
  }
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"9", "AB", "ABC", "PINE", "Z", "a1"}));
}

TEST(CourseListTest, Refusals) {
  CourseList list;
  ASSERT_EQ(list.Add(Course("BRV")), CourseRefusal::kNone);
  EXPECT_EQ(list.Add(Course("BRV")), CourseRefusal::kDuplicateId);
  // Trailing blanks are no part of an id, so this is BRV again.
  EXPECT_EQ(list.Add(Course("BRV  ")), CourseRefusal::kDuplicateId);
  EXPECT_EQ(list.Add(Course("")), CourseRefusal::kBadId);
  EXPECT_EQ(list.Add(Course("A B")), CourseRefusal::kBadId);
  EXPECT_EQ(list.Add(Course("NEW", 50)), CourseRefusal::kBadRating);
  CourseRecord unnamed = Course("NEW");
  unnamed.courseName.Set("");
  EXPECT_EQ(list.Add(unnamed), CourseRefusal::kNameLength);
  EXPECT_EQ(list.Remove("NONE"), CourseRefusal::kNotFound);
  EXPECT_EQ(list.Count(), 1);
  // Starts at 1 because BRV already fills one place; the loop ends with exactly kMaxCourses
  // courses.
  for (int i = 1; i < kMaxCourses; ++i)
    ASSERT_EQ(list.Add(Course("C" + std::to_string(i))), CourseRefusal::kNone);
  EXPECT_EQ(list.Add(Course("LAST")), CourseRefusal::kFull);
}

TEST(CourseListTest, ChangeMovesARenamedCourseAndRefusesATakenId) {
  CourseList list;
  for (const char* id : {"A", "B", "C"}) list.Add(Course(id));
  CourseRecord a = list.Courses()[0];
  a.courseId.Set("D");
  EXPECT_EQ(list.Change(0, a), CourseRefusal::kNone);
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"B", "C", "D"}));
  // The rename moved A to the end as D, so position 0 is now B.
  CourseRecord b = list.Courses()[0];
  b.courseId.Set("C");
  EXPECT_EQ(list.Change(0, b), CourseRefusal::kDuplicateId);
  EXPECT_EQ(list.Change(1, list.Courses()[1]), CourseRefusal::kNone);  // itself is no duplicate
}

TEST(CourseListTest, ReadSortsAndDropsAPartialRecordAndWriteIsWhole) {
  TempClub club;
  EXPECT_EQ(CourseList::Read(club.Files()).Count(), 0);
  std::string bytes;
  for (const char* id : {"ZED", "ABC"}) {
    CourseBytes b = EncodeCourse(Course(id));
    bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  club.Write("ITEM.002", bytes + "partial");
  CourseList list = CourseList::Read(club.Files());
  EXPECT_EQ(Ids(list), (std::vector<std::string>{"ABC", "ZED"}));
  list.Write(club.Files());
  EXPECT_EQ(club.Read("ITEM.002").size(), 2 * kCourseRecordSize);
  EXPECT_EQ(Ids(CourseList::Read(club.Files())), (std::vector<std::string>{"ABC", "ZED"}));
}

}  // namespace
}  // namespace bravello::test
