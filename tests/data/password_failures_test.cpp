// The failure record of the manager's password and the wait it makes.
#include "data/password_failures.h"

#include <gtest/gtest.h>

#include "temp_club.h"

namespace bravello {
namespace {

using test::TempClub;

// 10:30 at an offset of 60 minutes, which is 09:30 UTC.
constexpr LocalDateTime kAt{2026, 12, 22, 10, 30, 0, 0, 60};

TEST(PasswordFailures, TheWaitGrowsWithEachFailedRoundAndNeverWithinOne) {
  const std::int64_t t = UtcSeconds(kAt);
  const struct {
    int wrong;
    std::int64_t since;  // seconds since the last wrong answer
    std::int64_t wait;
  } cases[] = {
      {0, 0, 0},    {1, 0, 0},    {2, 0, 0},    {3, 0, 30},     {3, 10, 20},    {3, 30, 0},
      {3, 500, 0},  {4, 0, 0},    {5, 0, 0},    {6, 0, 60},     {9, 0, 120},    {12, 0, 240},
      {15, 0, 480}, {18, 0, 900}, {21, 0, 900}, {3000, 0, 900}, {3, -3600, 30},  // the clock has
                                                                                 // gone back an
                                                                                 // hour: a full
                                                                                 // wait from now
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SecondsToWait({c.wrong, t}, t + c.since), c.wait)
        << c.wrong << " wrong, " << c.since << " s after";
  }
}

TEST(PasswordFailures, TheRecordKeepsCountAndTimeAndADamagedOneCountsAsARound) {
  TempClub club;
  EXPECT_EQ(ReadPasswordFailures(club.Files(), kAt).wrong, 0);
  PasswordFailures f = RecordWrongAnswer(club.Files(), kAt);
  EXPECT_EQ(f.wrong, 1);
  EXPECT_EQ(club.Read("ITEM.007"), "1 2026-12-22T10:30:00+01:00\n");
  LocalDateTime later = kAt;
  later.minute = 31;
  f = RecordWrongAnswer(club.Files(), later);
  EXPECT_EQ(f.wrong, 2);
  EXPECT_EQ(f.lastAt, UtcSeconds(kAt) + 60);
  // The time passed in is a minute earlier, but a readable record gives its own time.
  EXPECT_EQ(ReadPasswordFailures(club.Files(), kAt).lastAt, f.lastAt);
  // 09:31 UTC, whatever the offset it was written with.
  EXPECT_EQ(f.lastAt % 86400, 9 * 3600 + 31 * 60);

  for (const char* damaged :
       {"", "3", "x 2026-12-22T10:30:00+01:00\n", "0 2026-12-22T10:30:00+01:00\n",
        "3 2026-12-22T10:30:00+01:00", "2 2026-13-22T10:30:00+01:00\n"}) {
    club.Write("ITEM.007", damaged);
    f = ReadPasswordFailures(club.Files(), later);
    // A missing file means no wrong answers, but a damaged one counts as a whole round ending at
    // the time passed in.
    EXPECT_EQ(f.wrong, kPasswordRoundTries) << damaged;
    EXPECT_EQ(f.lastAt, UtcSeconds(later)) << damaged;
  }
  ClearPasswordFailures(club.Files());
  EXPECT_FALSE(club.Files().Exists("ITEM.007"));
  // Clearing again, with no file left, must not fail.
  ClearPasswordFailures(club.Files());
}

}  // namespace
}  // namespace bravello
