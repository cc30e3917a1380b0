// Completing or rolling back a purge from the files it left behind.
#include <gtest/gtest.h>

#include <optional>

#include "data/purge_files.h"
#include "platform/errors.h"
#include "temp_club.h"

namespace bravello {
namespace {

using test::TempClub;

struct Leftovers {
  std::optional<std::string> golfers, old, work;  // ITEM.001, ITEM.050, ITEM.010
};

struct RecoveryCase {
  const char* what;
  Leftovers before;
  std::string golfersAfter;  // ITEM.001 afterwards; ITEM.050 and ITEM.010 never remain
  PurgeState state;
};

void Put(TempClub& club, std::string_view name, const std::optional<std::string>& bytes) {
  if (bytes) club.Write(name, *bytes);
}

TEST(PurgeRecovery, EveryLeftOverStateEndsWithOneWholeGolferFile) {
  const RecoveryCase cases[] = {
      {"clean", {"all", {}, {}}, "all", PurgeState::kClean},
      {"cut off before the renames", {"all", {}, "part"}, "all", PurgeState::kNotCommitted},
      {"between the renames", {{}, "all", "kept"}, "kept", PurgeState::kBetweenRenames},
      {"after the renames", {"kept", "all", {}}, "kept", PurgeState::kNotCleanedUp},
      {"work file lost", {{}, "all", {}}, "all", PurgeState::kWorkFileLost},
      {"work file only", {{}, {}, "kept"}, "kept", PurgeState::kWorkFileOnly},
      {"golfer file re-created empty between the renames", {"", "all", "kept"}, "kept",
       PurgeState::kAmbiguous},
  };
  for (const RecoveryCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempClub club;
    Put(club, "ITEM.001", c.before.golfers);
    Put(club, "ITEM.050", c.before.old);
    Put(club, "ITEM.010", c.before.work);
    EXPECT_EQ(ReadPurgeState(club.Files()), c.state);
    EXPECT_EQ(DescribePurgeLeftovers(club.Files()).has_value(), c.state != PurgeState::kClean);
    RecoverInterruptedPurge(club.Files());
    EXPECT_EQ(club.Read("ITEM.001"), c.golfersAfter);
    EXPECT_FALSE(club.Files().Exists("ITEM.050"));
    EXPECT_FALSE(club.Files().Exists("ITEM.010"));
    EXPECT_EQ(ReadPurgeState(club.Files()), PurgeState::kClean);
  }
}

TEST(PurgeRecovery, AGolferFileWithRecordsBesideBothLeftoversIsKept) {
  TempClub club;
  club.Write("ITEM.001", "live");
  club.Write("ITEM.050", "unknown");
  club.Write("ITEM.010", "work");
  RecoverInterruptedPurge(club.Files());
  EXPECT_EQ(club.Read("ITEM.001"), "live");
  EXPECT_FALSE(club.Files().Exists("ITEM.010"));
  // Left for the administrator; `bravello check` still reports it.
  EXPECT_EQ(club.Read("ITEM.050"), "unknown");
  EXPECT_TRUE(DescribePurgeLeftovers(club.Files()).has_value());
}

TEST(PurgeRecovery, NoGolferFileAtAllIsLeftForTheIndexBuildToCreate) {
  TempClub club;
  RecoverInterruptedPurge(club.Files());
  EXPECT_FALSE(club.Files().Exists("ITEM.001"));
  EXPECT_FALSE(DescribePurgeLeftovers(club.Files()).has_value());
}

TEST(PurgeCommit, PutsTheWorkFileInPlaceAndDeletesTheOldFile) {
  TempClub club;
  club.Write("ITEM.001", "all");
  club.Write("ITEM.010", "kept");
  CommitPurge(club.Files());
  EXPECT_EQ(club.Read("ITEM.001"), "kept");
  EXPECT_EQ(ReadPurgeState(club.Files()), PurgeState::kClean);
}

TEST(PurgeCommit, ALeftoverOldFileStopsItWithErrorFiftyEightAndNothingMoved) {
  TempClub club;
  club.Write("ITEM.001", "all");
  club.Write("ITEM.010", "kept");
  club.Write("ITEM.050", "leftover");
  try {
    CommitPurge(club.Files());
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 58);
  }
  EXPECT_EQ(club.Read("ITEM.001"), "all");
  EXPECT_EQ(club.Read("ITEM.050"), "leftover");
}

}  // namespace
}  // namespace bravello
