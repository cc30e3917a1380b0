/*
 * Plays the score-entry dialog EnterScores with typed keys and checks both the screen and the
 * golfer record. A test queues keys and callbacks first and Run plays them, so a callback sees the
 * screen at its own point in the typing, while checks after Run see the final record. Rounds count
 * from slot 1, the newest, and a new one shifts the older ones up. Screen texts are read by row,
 * column and length, so a prompt that moves fails the test.
 */
#include "records/scores.h"

#include <gtest/gtest.h>

#include <bit>

#include "frame/golfers.h"
#include "records/records_club.h"

namespace bravello::test {
namespace {

Settings Holes(const std::string& holes) {
  Settings s = DefaultSettings();
  s.holesPerRound = holes;
  return s;
}

// Slot i gets score 60 + i and rating 70 + i / 10, so WithScores(2) has 61 at 70.1 and 62 at 70.2.
// No two slots are alike, which shows where a value came from after a shift.
GolferRecord WithScores(int count) {
  GolferRecord r = MakeGolfer("ABC", "SMITH", "JOHN");
  r.totalScores = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    r.scores[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(60 + i);
    r.ratings[static_cast<std::size_t>(i)] = 70.0F + static_cast<float>(i) / 10.0F;
  }
  return r;
}

// Score entry on golfer ABC, as the change dialog runs it.
struct Entry {
  explicit Entry(const Profile& program = kMardek, const Settings& s = DefaultSettings(),
                 const GolferRecord& golfer = WithScores(0))
      : c(program, s) {
    WriteGolfers(c.p.dir, {golfer});
  }
  // An ASSERT that fails returns from the lambda only, so the test would go on with `after` still
  // at its defaults.
  void Run() {
    c.Run([this](Module& m) {
      ASSERT_TRUE(LookUpPassword(m, "ABC", m.recordBuffer));
      m.currentPassword = "ABC";
      EnterScores(m, m.recordBuffer);
      after = m.recordBuffer;
      pageFourIsScreen = m.kit.screen.Page(4) == m.kit.screen.Page(0);
    });
  }
  HeadlessMachine& keys() { return c.keys(); }
  const GolferRecord& buffer() const { return c.p.module.recordBuffer; }

  RecordsClub c;
  GolferRecord after;
  bool pageFourIsScreen = false;
};

// Score 90 less rating 70 is a differential of 20, and 20 times 0.96 is the 19.20 on the screen.
TEST(EnterScoresTest, FirstScoreGivesTheHandicapOfOneDifferential) {
  Entry e;
  std::string typed, result;
  e.keys().Type("90\r70\r").Then([&] {
    typed = e.c.Text(18, 12, 20);
    EXPECT_EQ(e.c.Text(13, 26, 23), " Enter another Score...");
    EXPECT_EQ(e.c.Text(14, 26, 13), " (*Y or N) ? ");
  });
  e.keys().Type("n").Idle(1).Then(
      [&] { result = e.c.Text(14, 14, 26) + "|" + e.c.Text(14, 42, 21); });
  e.Run();
  EXPECT_EQ(typed, " Course Rating:  70 ");
  EXPECT_EQ(result, "Current Handicap is: 19.20|Total Scores are:  1 ");
  EXPECT_EQ(e.after.totalScores, 1);
  // Compared as bits: 20 times the float nearest 0.96 (0x3F75C28F) gives 0x41999999, while the
  // literal 19.2F is 0x4199999A, one step higher, and would not match.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(e.after.handicap), 0x41999999U);
  EXPECT_EQ(e.after.scores[1], 90);
  EXPECT_EQ(e.after.ratings[1], 70.0F);
  EXPECT_EQ(e.after.lastScore, 90);
  EXPECT_EQ(e.after.lastRating, 70.0F);
  // Back under the change header with the record display, kept on page 4.
  EXPECT_TRUE(e.pageFourIsScreen);
  EXPECT_NE(e.c.Row(2).find("C H A N G E   R E C O R D S"), std::string::npos);
  EXPECT_EQ(e.c.Text(20, 7, 26), "Current Handicap is: 19.20");
  // Score entry writes nothing.
  EXPECT_EQ(ReadGolfers(e.c.p.dir)[0], WithScores(0));
}

// The full record holds 61 to 80 in slots 1 to 20. After the new 90, slot 2 has 61, slot 20 has 79
// and the 80 is gone.
TEST(EnterScoresTest, TwentyFirstScoreDropsTheOldestAndTheCountStaysTwenty) {
  Entry e(kPelwin, DefaultSettings(), WithScores(20));
  std::string count;
  e.keys().Type("90\r70\rn").Idle(1).Then([&] { count = e.c.Text(14, 42, 22); });
  e.Run();
  EXPECT_EQ(count, "Total Scores are:  20 ");
  EXPECT_EQ(e.after.totalScores, 20);
  EXPECT_EQ(e.after.scores[1], 90);
  const GolferRecord before = WithScores(20);
  for (std::size_t i = 2; i <= 20; ++i) {
    EXPECT_EQ(e.after.scores[i], before.scores[i - 1]) << i;
    EXPECT_EQ(e.after.ratings[i], before.ratings[i - 1]) << i;
  }
}

// Each limit is tried from both sides. Whether a value was accepted is read from the prompt that
// follows it.
TEST(EnterScoresTest, LimitsByHolesPerRound) {
  struct Case {
    const char* holes;
    bool rating;  // the value is a rating (after an accepted score)
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"9", false, "27", false},
      {"9", false, "28", true},
      {"9", false, "68", true},
      {"9", false, "69", false},
      {"9", true, "25.9", false},
      {"9", true, "26", true},
      {"9", true, "44", true},
      {"9", true, "44.1", false},
      {"18", false, "53", false},
      {"18", false, "54", true},
      {"18", false, "134", true},
      {"18", false, "135", false},
      {"18", true, "63.9", false},
      {"18", true, "64", true},
      {"18", true, "84", true},
      {"18", true, "84.1", false},
      {"18", false, "99999", false},
      {"18", false, "-60", false},
      // Neither 9 nor 18: the 18-hole limits, not limits that refuse every score.
      {"27", false, "90", true},
      {"27", false, "53", false},
      {"", true, "70", true},
  };
  for (const Case& c : cases) {
    Entry e(kMardek, Holes(c.holes));
    std::string limits;
    bool accepted = false;
    // The rating prompt comes only after an accepted score, so one inside the limits is typed
    // first: 30 for 9 holes, 90 otherwise.
    if (c.rating) e.keys().Type(std::string(c.holes) == "9" ? "30\r" : "90\r");
    e.keys().Then([&] { limits = e.c.Text(15, 13, 32); });
    e.keys().Type(std::string(c.typed) + "\r").Then([&] {
      accepted = c.rating ? e.c.Text(13, 26, 23) == " Enter another Score..."
                          : e.c.Text(18, 12, 16) == " Course Rating: ";
    });
    e.Run();
    EXPECT_EQ(accepted, c.accepted) << c.holes << " " << c.typed << "\n" << e.c.p.Dump();
    const bool nine = std::string(c.holes) == "9";
    const char* expected =
        c.rating ? (nine ? " Limits ->  Low: 26   High: 44 " : " Limits ->  Low: 64   High: 84 ")
                 : (nine ? " Limits ->  Low: 28   High: 68 " : " Limits ->  Low: 54   High: 134 ");
    // The field read is 32 wide, which only the line with 134 fills; the others are 31 long, so
    // the comparison stops at the expected length.
    EXPECT_EQ(limits.substr(0, std::string(expected).size()), expected)
        << c.holes << " " << c.typed;
  }
}

// Rounding half up would turn 84.5 into 85; to even gives 84, and 85.5 gives 86. In 90.5x the
// trailing letter is dropped and 90.5 becomes 90.
TEST(EnterScoresTest, ScoreRoundsHalfToEven) {
  struct Case {
    const char* typed;
    int stored;
  };
  for (const Case& c : {Case{"85.5", 86}, Case{"84.5", 84}, Case{"84.49", 84}, Case{"90.5x", 90}}) {
    Entry e;
    int stored = 0;
    e.keys().Type(std::string(c.typed) + "\r").Then([&] { stored = e.buffer().lastScore; });
    e.Run();
    EXPECT_EQ(stored, c.stored) << c.typed;
  }
}

// A refused entry must leave the slots alone: one shift gives 90, 61, 62, 0, while a second would
// push the 62 on to slot 4.
TEST(EnterScoresTest, EmptyScoreGivesMessageOneAndNoSecondShift) {
  Entry e(kMardek, DefaultSettings(), WithScores(2));
  bool message = false;
  e.keys().Enter().Then(
      [&] { message = ShowsMessage(e.c, " You must enter the correct information !"); });
  CloseMessage(e.keys());
  e.keys().Then([&] { EXPECT_EQ(e.c.Text(17, 12, 8), " Score: "); });
  e.keys().Type("90\r70\rn");
  e.Run();
  EXPECT_TRUE(message);
  EXPECT_EQ(e.after.totalScores, 3);
  EXPECT_EQ((std::vector<int>{e.after.scores[1], e.after.scores[2], e.after.scores[3],
                              e.after.scores[4]}),
            (std::vector<int>{90, 61, 62, 0}));
}

TEST(EnterScoresTest, EnterAtAnotherScoreMeansYes) {
  Entry e;
  e.keys().Type("90\r70\r\r").Then([&] { EXPECT_EQ(e.c.Text(14, 43, 1), "Y"); });
  e.keys().Idle(3).Then([&] { EXPECT_EQ(e.c.Text(17, 12, 8), " Score: "); });
  e.keys().Type("80\r72.5\rn");
  e.Run();
  EXPECT_EQ(e.after.totalScores, 2);
  EXPECT_EQ(e.after.scores[1], 80);
  EXPECT_EQ(e.after.ratings[1], 72.5F);
  EXPECT_EQ(e.after.scores[2], 90);
  // Differentials 20 and 8 (7.5 to even): the smaller counts.
  EXPECT_EQ(e.after.handicap, 8 * std::bit_cast<float>(0x3F75C28FU));
}

// No course file is written, so there is nothing to pick from. Closing the box leads back to the
// rating prompt with the 90 kept.
TEST(EnterScoresTest, EmptyRatingWithoutCoursesShowsTheNoCoursesBox) {
  Entry e;
  e.keys().Type("90\r\r").Then([&] {
    EXPECT_EQ(e.c.Text(13, 24, 25), " No courses in data file!");
    EXPECT_EQ(e.c.Text(14, 24, 27), " Press any key to continue!");
  });
  e.keys().Type(" ").Then([&] { EXPECT_EQ(e.c.Text(18, 12, 16), " Course Rating: "); });
  e.keys().Type("70\rn");
  e.Run();
  EXPECT_EQ(e.after.totalScores, 1);
}

TEST(EnterScoresTest, EmptyRatingOpensTheCoursePickerAndTheCourseStaysInView) {
  Entry e;
  WriteCourses(e.c.p.dir, {MakeCourse("AUG", "Augusta", {70.3F, 71, 72, 73, 74, 75}),
                           MakeCourse("PEB", "Pebble Beach", {69, 70, 71, 72, 73, 74})});
  e.keys().Type("90\r\r").Then([&] { EXPECT_EQ(e.c.Text(10, 15, 19), " Course I.D. : AUG "); });
  e.keys().Ext(scan::kDown).Then([&] { EXPECT_EQ(e.c.Text(10, 15, 19), " Course I.D. : PEB "); });
  // Esc leaves the picker but not the rating entry, and the course last shown, PEB, stays on row
  // 10 beside the prompt.
  e.keys().Esc().Then([&] {
    EXPECT_EQ(e.c.Text(10, 15, 19), " Course I.D. : PEB ");
    EXPECT_EQ(e.c.Text(18, 12, 16), " Course Rating: ");
    EXPECT_EQ(e.c.Text(17, 15, 46), " input new course rating, or default value: 70");
  });
  e.keys().Type("70.3\rn");
  e.Run();
  EXPECT_EQ(e.after.ratings[1], 70.3F);
  EXPECT_EQ(e.after.lastRating, 70.3F);
}

// A course the binary search cannot find (a file out of course-id order): message 6, and page
// 1, which the picker leaves as it was, comes back on the screen under the rating prompt.
TEST(EnterScoresTest, AFailedCourseLookUpPutsPageOneBackUnderThePrompt) {
  // Built without Entry, because page 1 has to be filled between the look-up and EnterScores.
  RecordsClub c(kMardek, DefaultSettings());
  WriteGolfers(c.p.dir, {WithScores(0)});
  // A binary search for PEB that starts in the middle at AUG goes on to ZED and misses it.
  WriteCourses(c.p.dir, {MakeCourse("PEB", "Pebble Beach", {69}),
                         MakeCourse("AUG", "Augusta", {70}), MakeCourse("ZED", "Zed Links", {71})});
  std::string message;
  std::string under;
  std::string prompt;
  c.keys().Type("90\r\r").Then([&] { message = c.Text(18, 11, 54); });
  CloseMessage(c.keys());
  c.keys().Then([&] {
    under = c.Text(8, 20, 17);
    prompt = c.Text(18, 12, 16);
  });
  c.keys().Type("70\rn");
  GolferRecord after;
  c.Run([&](Module& m) {
    ASSERT_TRUE(LookUpPassword(m, "ABC", m.recordBuffer));
    m.currentPassword = "ABC";
    // What page 1 held before: a screen of its own.
    WriteAt(m.kit, 8, 20, kYellow, kBlue, " saved on page 1 ");
    m.kit.screen.CopyPage(0, 1);
    // With the screen cleared, the text can be back on row 8 only by way of page 1.
    m.kit.screen.ClearScreen();
    EnterScores(m, m.recordBuffer);
    after = m.recordBuffer;
  });
  EXPECT_NE(message.find("There are NO RECORDS in the database !"), std::string::npos) << message;
  EXPECT_EQ(under, " saved on page 1 ");
  EXPECT_EQ(prompt, " Course Rating: ");
  EXPECT_EQ(after.ratings[1], 70.0F);
}

}  // namespace
}  // namespace bravello::test
