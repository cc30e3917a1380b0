// bravello courses: listing, adding in courseId order and removing, through the course list
// that the course module uses.
#include <gtest/gtest.h>

#include <bit>

#include "platform/posix_filesystem.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// A course record's 113 bytes laid out by hand; `own` fills the course module's bytes 4-13
// and 48-88.
std::string CourseImage(std::string_view id, std::string_view name, std::vector<float> ratings,
                        char own = ' ') {
  // The record starts out filled with `own`, and the bytes that no field overwrites keep it. The
  // fields are the id at 0-3, the name at 14-47 and six ratings of 4 bytes at 89-112. Shorter
  // texts are padded with blanks, longer ones cut.
  std::string b(113, own);
  for (std::size_t k = 0; k < 4; ++k) b[k] = k < id.size() ? id[k] : ' ';
  for (std::size_t k = 0; k < 34; ++k) b[14 + k] = k < name.size() ? name[k] : ' ';
  // Callers may leave out trailing ratings: {70} becomes 70 and five zeros.
  ratings.resize(6, 0.0F);
  for (std::size_t r = 0; r < 6; ++r) {
    // Shifting the bits out puts the low byte first whatever the host's byte order: 70.0 is
    // 0x428C0000 and is stored as 00 00 8C 42.
    auto u = std::bit_cast<std::uint32_t>(ratings[r]);
    for (std::size_t k = 0; k < 4; ++k)
      b[89 + 4 * r + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
  }
  return b;
}

class CoursesCommandTest : public ::testing::Test {
 protected:
  // No demo here, so the club starts without courses and a test can compare the whole course file
  // with the images it expects.
  void SetUp() override { ASSERT_EQ(Bravello({"init", Club()}).status, 0); }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  [[nodiscard]] std::string File() const { return tree.Read("club/ITEM.002"); }
  // Puts the command and the club's directory ahead of the arguments; without arguments the
  // command lists the courses.
  CommandRun Courses(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"courses", Club()});
    return Bravello(args);
  }
  TempTree tree;
};

// The module's own bytes hold something other than blanks, and a different value in each course,
// so a rewrite that blanked them or mixed them up would fail the comparison of the files.
const std::string kBrv = CourseImage("BRV", "The Bravello", {70.3F, 68.8F}, '\x07');
const std::string kPine = CourseImage("PINE", "Pine Hollow", {72, 71.5F, 69, 0, 0, 34.2F}, '\xC8');

TEST_F(CoursesCommandTest, AddPutsTheCourseInItsPlaceAndKeepsTheOthersByteForByte) {
  tree.Write("club/ITEM.002", kBrv + kPine);
  // C1 sorts between BRV and PINE, so the record has to go into the middle of the file. The
  // ratings 64, 84 and 26 are limits of the allowed ranges and must be accepted.
  CommandRun run = Courses({"add", "C1", "Cedar Links", "71.2", "0", "35.5", "64", "84", "26"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Added the course C1 to " + Club() + " (3 courses).\n");
  EXPECT_TRUE(File() ==
              kBrv + CourseImage("C1", "Cedar Links", {71.2F, 0, 35.5F, 64, 84, 26}) + kPine);

  // Sorts before BRV, which covers insertion at the very front.
  CommandRun first = Courses({"add", "A", "Ash", "70", "0", "0", "0", "0", "0"});
  ASSERT_EQ(first.status, 0) << first.err;
  CommandRun shown = Courses();
  EXPECT_EQ(shown.out,
            "I.D. Course name                         Ratings 1 to 6\n"
            "A    Ash                                 70.0   0.0   0.0   0.0   0.0   0.0\n"
            "BRV  The Bravello                        70.3  68.8   0.0   0.0   0.0   0.0\n"
            "C1   Cedar Links                         71.2   0.0  35.5  64.0  84.0  26.0\n"
            "PINE Pine Hollow                         72.0  71.5  69.0   0.0   0.0  34.2\n");
}

TEST_F(CoursesCommandTest, AChangeToAFileOutOfOrderWritesItInOrder) {
  // Two whole records in the wrong order and 7 stray bytes, the length of "partial". Listing just
  // notes both faults; the first change sorts the records and drops the stray bytes.
  tree.Write("club/ITEM.002", kPine + kBrv + "partial");
  CommandRun listed = Courses();
  EXPECT_NE(listed.err.find("note: ITEM.002: records 1 and 2: \"PINE\" before \"BRV\""),
            std::string::npos)
      << listed.err;
  EXPECT_NE(listed.err.find("note: ITEM.002: ends in 7 bytes"), std::string::npos) << listed.err;
  EXPECT_TRUE(listed.out.find("BRV ") < listed.out.find("PINE"));  // listed in courseId order
  CommandRun added = Courses({"add", "ZED", "Zed", "70", "0", "0", "0", "0", "0"});
  ASSERT_EQ(added.status, 0);
  EXPECT_NE(added.err.find("it is now written whole, in order"), std::string::npos) << added.err;
  EXPECT_TRUE(File() == kBrv + kPine + CourseImage("ZED", "Zed", {70}));
  ASSERT_EQ(Courses({"remove", "PINE"}).status, 0);
  EXPECT_TRUE(File() == kBrv + CourseImage("ZED", "Zed", {70}));
  ASSERT_EQ(Courses({"remove", "BRV"}).status, 0);
  ASSERT_EQ(Courses({"remove", "ZED"}).status, 0);
  // Removing the last course leaves an empty file, which the listing then reads as no courses.
  EXPECT_EQ(File(), "");
  EXPECT_EQ(Courses().out, "No courses.\n");
}

TEST_F(CoursesCommandTest, RefusalsLeaveTheFileAsItWas) {
  tree.Write("club/ITEM.002", kBrv + kPine);
  const std::string before = File();
  // The other five ratings are 0, an unused tee, so a refusal comes from the argument under test.
  auto add = [](std::string id, std::string name, std::string r1) {
    return std::vector<std::string>{
        "add", std::move(id), std::move(name), std::move(r1), "0", "0", "0", "0", "0"};
  };
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // "BRV " is refused for its blank, not trimmed to match BRV. Names are counted in characters:
  // five up to the blank after the accented letter and 30 more make 35, one too many. The rating
  // 45 falls into the gap between 44 and 64.
  const std::vector<Case> cases = {
      {add("BRV", "Again", "70"), "course \"BRV\": that course id is already in use"},
      {add("BRV ", "Again", "70"), "without blanks"},
      {add("LONGS", "Five", "70"), "course \"LONGS\": a course id is 1 to 4 characters"},
      {add("A B", "Blank", "70"), "a course id is 1 to 4 characters without blanks"},
      {add("", "None", "70"), "a course id is 1 to 4"},
      {add("N", std::string(35, 'n'), "70"), "a course name is 1 to 34 characters"},
      {add("N", "", "70"), "a course name is 1 to 34"},
      {add("N", "Caf\u00e9 " + std::string(30, 'n'), "70"),
       "a course name is 1 to 34 characters (it has 35)"},
      {add("N", "\u20acuro Links", "70"), "\"\u20ac\" is not a character of the screen"},
      {add("N", "Tab\there", "70"), "control characters cannot be stored"},
      {add("N", "\xff", "70"), "not valid UTF-8"},
      {add("N", "Name", "90"), "rating 1 \"90\": a rating is 0 (unused tee), 26 to 44 or 64 to 84"},
      {add("N", "Name", "45"), "rating 1 \"45\""},
      {add("N", "Name", "-70"), "rating 1 \"-70\""},
      {add("N", "Name", "seventy"), "rating 1 \"seventy\""},
      {{"remove", "NONE"}, "course \"NONE\": there is no course with that id"},
  };
  for (const Case& c : cases) {
    CommandRun run = Courses(c.args);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << run.err;
    EXPECT_TRUE(File() == before) << c.message;
  }
  // A wrong number of arguments or an unknown action ends with 2, where a refused value ends with
  // 1.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"add", "N", "Name", "70"}, {"remove"}, {"remove", "A", "B"}, {"rename", "A"}}) {
    EXPECT_EQ(Courses(args).status, 2) << args[0];
  }
  EXPECT_TRUE(File() == before);
}

// Course names in the screen's character set, as the golfers' names: typed in UTF-8, stored in
// code page 437, listed in UTF-8 again.
TEST_F(CoursesCommandTest, NamesAreInCodePage437) {
  CommandRun run = Courses({"add", "MUG", "M\u00fcggelsee \u00bd", "70", "0", "0", "0", "0", "0"});
  ASSERT_EQ(run.status, 0) << run.err;
  // In code page 437 the two letters outside ASCII take one byte each, 0x81 and 0xAB. The g after
  // \x81 is no hex digit, so the escape ends where it should.
  EXPECT_TRUE(File() == CourseImage("MUG", "M\x81ggelsee \xab", {70}));
  EXPECT_NE(Courses().out.find("MUG  M\u00fcggelsee \u00bd "), std::string::npos);
  // 34 characters fit, however many bytes their UTF-8 takes.
  EXPECT_EQ(
      Courses({"add", "E", std::string(17, 'e') + "\u00e9\u00e9\u00e9\u00e9" + std::string(13, 'e'),
               "70", "0", "0", "0", "0", "0"})
          .status,
      0);
}

TEST_F(CoursesCommandTest, RefusesTheCourseBeyondTheFiftyTheModulesKeep) {
  std::string file;
  // 10 to 59 makes 50 courses, and two-digit numbers keep C10 to C59 in courseId order, so the
  // count alone stands in the way of another.
  for (int n = 10; n < 60; ++n) file += CourseImage("C" + std::to_string(n), "Course", {70});
  tree.Write("club/ITEM.002", file);
  CommandRun run = Courses({"add", "D", "One more", "70", "0", "0", "0", "0", "0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the course file is full: the modules keep 50 courses"), std::string::npos)
      << run.err;
  EXPECT_TRUE(File() == file);
  // With 49 left, the very course refused above fits.
  ASSERT_EQ(Courses({"remove", "C10"}).status, 0);
  EXPECT_EQ(Courses({"add", "D", "One more", "70", "0", "0", "0", "0", "0"}).status, 0);
}

TEST_F(CoursesCommandTest, ChangesRefuseWhileAProgramIsInsideAnOperation) {
  tree.Write("club/ITEM.002", kBrv);
  {
    // Held until the closing brace, so both changes meet it. The listing at the end of the block
    // changes nothing and is let through.
    OtherProgram program(Club());  // inside an operation
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"add", "N", "Name", "70", "0", "0", "0", "0", "0"}, {"remove", "BRV"}}) {
      CommandRun run = Courses(args);
      EXPECT_EQ(run.status, 1) << args[0];
      EXPECT_NE(run.err.find("inside an operation there"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Courses().status, 0);
  }
  EXPECT_TRUE(File() == kBrv);
  // A directory that is no club is refused before anything is created in it: it is still empty
  // afterwards.
  std::filesystem::create_directory(tree.Path("plain"));
  CommandRun plain =
      Bravello({"courses", tree.Path("plain"), "add", "N", "Name", "70", "0", "0", "0", "0", "0"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("not a club directory"), std::string::npos) << plain.err;
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("plain")));
}

}  // namespace
}  // namespace bravello::test
