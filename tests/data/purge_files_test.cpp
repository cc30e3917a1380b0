// Completing or rolling back a purge from the files it left behind.
#include "data/purge_files.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/golfer_file.h"
#include "platform/errors.h"
#include "temp_club.h"

namespace bravello {
namespace {

using test::TempClub;

// An unset optional means the file is not created at all, while an empty string creates a file of
// zero bytes. The table relies on the difference: {{}, "all", "kept"} reads as kBetweenRenames,
// but {"", "all", "kept"} reads as kAmbiguous.
struct Leftovers {
  std::optional<std::string> golfers, old, work;         // ITEM.001, ITEM.050, ITEM.010
  // The nullopt default lets rows without an ITEM.099.new stop after three values.
  std::optional<std::string> newRemoved = std::nullopt;  // ITEM.099.new
};

// The contents are markers that the loop interprets: golfersAfter equal to "kept" makes it expect
// kComplete, and any other text kRollBack, unless there is nothing to recover. A new row has to
// keep to "all" for the old golfers and "kept" for the purged ones.
struct RecoveryCase {
  const char* what;
  Leftovers before;
  std::string golfersAfter;  // ITEM.001 afterwards; ITEM.050, ITEM.010, ITEM.099.new never remain
  PurgeState state;
  // The default covers rows that roll back and rows without an ITEM.099.new. A row that completes
  // with one has to say "new", because the two files must change together.
  std::string removedAfter = "removed";  // ITEM.099 afterwards (it holds "removed" before)
};

void Put(TempClub& club, std::string_view name, const std::optional<std::string>& bytes) {
  if (bytes) club.Write(name, *bytes);
}

// The state, the description and the plan are checked first, while the leftovers are still there;
// recovery then runs, and the files are compared with the row. For example, with ITEM.001 absent,
// "all" in ITEM.050, "kept" in ITEM.010 and "new" in ITEM.099.new, the purge is completed:
// ITEM.001 becomes "kept" and ITEM.099 "new".
TEST(PurgeRecovery, EveryLeftOverStateEndsWithOneWholeGolferFile) {
  const RecoveryCase cases[] = {
      {"clean", {"all", {}, {}}, "all", PurgeState::kClean},
      {"cut off before the renames", {"all", {}, "part"}, "all", PurgeState::kNotCommitted},
      {"between the renames", {{}, "all", "kept"}, "kept", PurgeState::kBetweenRenames},
      {"after the renames", {"kept", "all", {}}, "kept", PurgeState::kNotCleanedUp},
      {"work file lost", {{}, "all", {}}, "all", PurgeState::kWorkFileLost},
      {"work file only", {{}, {}, "kept"}, "kept", PurgeState::kWorkFileOnly},
      {"golfer file re-created empty between the renames",
       {"", "all", "kept"},
       "kept",
       PurgeState::kAmbiguous},
      // The removed-records file to be goes with the work file.
      {"cut off before the renames, removed file written",
       {"all", {}, "kept", "new"},
       "all",
       PurgeState::kNotCommitted},
      {"cut off as the work file was dropped", {"all", {}, {}, "new"}, "all", PurgeState::kClean},
      {"between the renames, removed file written",
       {{}, "all", "kept", "new"},
       "kept",
       PurgeState::kBetweenRenames,
       "new"},
      {"between the renames, removed file in place",
       {{}, "all", "kept"},
       "kept",
       PurgeState::kBetweenRenames},
      {"after the renames, removed file written",
       {"kept", "all", {}, "new"},
       "kept",
       PurgeState::kNotCleanedUp,
       "new"},
      {"work file lost, removed file written",
       {{}, "all", {}, "new"},
       "all",
       PurgeState::kWorkFileLost},
      {"work file only, removed file written",
       {{}, {}, "kept", "new"},
       "kept",
       PurgeState::kWorkFileOnly,
       "new"},
      {"re-created empty between the renames, removed file written",
       {"", "all", "kept", "new"},
       "kept",
       PurgeState::kAmbiguous,
       "new"},
  };
  for (const RecoveryCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new club for each row, so that files of the row before cannot change the state being read.
    TempClub club;
    Put(club, "ITEM.001", c.before.golfers);
    Put(club, "ITEM.050", c.before.old);
    Put(club, "ITEM.010", c.before.work);
    Put(club, "ITEM.099.new", c.before.newRemoved);
    // ITEM.099 exists in every row, so its text tells whether ITEM.099.new was put in place
    // ("new") or dropped ("removed").
    club.Write("ITEM.099", "removed");
    EXPECT_EQ(ReadPurgeState(club.Files()), c.state);
    // kClean alone does not mean that nothing is left: a lone ITEM.099.new beside a whole ITEM.001
    // still reads as kClean. The second condition makes that row expect a description and a
    // rollback.
    const bool leftovers = c.state != PurgeState::kClean || c.before.newRemoved.has_value();
    EXPECT_EQ(DescribePurgeLeftovers(club.Files()).has_value(), leftovers);
    // Said beforehand as it then happens: "kept" is the purge's golfer file, "all" the old one.
    EXPECT_EQ(PlannedPurgeRecovery(club.Files()), !leftovers ? PurgeRecovery::kNothing
                                                  : c.golfersAfter == "kept"
                                                      ? PurgeRecovery::kComplete
                                                      : PurgeRecovery::kRollBack);
    RecoverInterruptedPurge(club.Files());
    EXPECT_EQ(club.Read("ITEM.001"), c.golfersAfter);
    EXPECT_EQ(club.Read("ITEM.099"), c.removedAfter);
    EXPECT_FALSE(club.Files().Exists("ITEM.050"));
    EXPECT_FALSE(club.Files().Exists("ITEM.010"));
    EXPECT_FALSE(club.Files().Exists("ITEM.099.new"));
    EXPECT_FALSE(DescribePurgeLeftovers(club.Files()).has_value());
    // Recovery has to end in a state that a further start would leave alone.
    EXPECT_EQ(ReadPurgeState(club.Files()), PurgeState::kClean);
  }
}

// Unlike the kAmbiguous rows, where ITEM.001 is empty and the work file wins, ITEM.001 has
// contents here. Those may be newer than either leftover, so they stay and the work file is
// dropped.
TEST(PurgeRecovery, AGolferFileWithRecordsBesideBothLeftoversIsKept) {
  TempClub club;
  club.Write("ITEM.001", "live");
  club.Write("ITEM.050", "unknown");
  club.Write("ITEM.010", "work");
  // The plan says kRollBack although ITEM.050 will survive it, so a rollback does not promise that
  // no leftover remains.
  EXPECT_EQ(PlannedPurgeRecovery(club.Files()), PurgeRecovery::kRollBack);
  RecoverInterruptedPurge(club.Files());
  EXPECT_EQ(club.Read("ITEM.001"), "live");
  EXPECT_FALSE(club.Files().Exists("ITEM.010"));
  // Left for the administrator; `bravello check` still reports it.
  EXPECT_EQ(club.Read("ITEM.050"), "unknown");
  EXPECT_TRUE(DescribePurgeLeftovers(club.Files()).has_value());
}

// Recovery must neither fail nor create an empty ITEM.001 when there is nothing to work from, and
// the absence is not reported as a purge leftover.
TEST(PurgeRecovery, NoGolferFileAtAllIsLeftForTheIndexBuildToCreate) {
  TempClub club;
  RecoverInterruptedPurge(club.Files());
  EXPECT_FALSE(club.Files().Exists("ITEM.001"));
  EXPECT_FALSE(DescribePurgeLeftovers(club.Files()).has_value());
}

TEST(PurgeCommit, PutsTheWorkFilesInPlaceAndDeletesTheOldFile) {
  TempClub club;
  club.Write("ITEM.001", "all");
  club.Write("ITEM.010", "kept");
  club.Write("ITEM.099", "removed");
  // Without an ITEM.099.new the commit replaces the golfer file and leaves ITEM.099 as it was.
  CommitPurge(club.Files());
  EXPECT_EQ(club.Read("ITEM.001"), "kept");
  EXPECT_EQ(club.Read("ITEM.099"), "removed");
  EXPECT_EQ(ReadPurgeState(club.Files()), PurgeState::kClean);

  // The second commit on the same club also depends on the first having deleted ITEM.050, since a
  // leftover one stops a commit with error 58. This time ITEM.099.new is present and takes the
  // place of ITEM.099.
  club.Write("ITEM.010", "fewer");
  club.Write("ITEM.099.new", "more removed");
  CommitPurge(club.Files());
  EXPECT_EQ(club.Read("ITEM.001"), "fewer");
  EXPECT_EQ(club.Read("ITEM.099"), "more removed");
  EXPECT_FALSE(club.Files().Exists("ITEM.099.new"));
}

TEST(PurgeCommit, TheNewRemovedFileHoldsTheOldWholeRecordsThenTheRemovedOnes) {
  TempClub club;
  GolferRecord a, b, c;
  a.lastName.Set("A");
  b.lastName.Set("B");
  c.lastName.Set("C");
  // Gives the record exactly as it is stored, so whole files can be compared by joining strings.
  auto bytes = [](const GolferRecord& r) {
    GolferBytes e = EncodeGolfer(r);
    return std::string(reinterpret_cast<const char*>(e.data()), e.size());
  };
  // A partial record at the end of ITEM.099 (a damaged file) is not carried over.
  club.Write("ITEM.099", bytes(a) + "torn");
  auto removed = OpenGolferRecords(club.Files(), "ITEM.099");
  // With no removed records no file is written, and a commit that follows has nothing to put in
  // place of ITEM.099.
  WriteNewRemovedFile(club.Files(), *removed, {});
  EXPECT_FALSE(club.Files().Exists("ITEM.099.new"));
  WriteNewRemovedFile(club.Files(), *removed, {b, c});
  EXPECT_EQ(club.Read("ITEM.099.new"), bytes(a) + bytes(b) + bytes(c));
  // The new file is built beside ITEM.099, which keeps even its torn end. Until the commit,
  // dropping ITEM.099.new is therefore enough to roll back.
  EXPECT_EQ(club.Read("ITEM.099"), bytes(a) + "torn");
}

// ITEM.050 may be the only copy of an earlier golfer file, so the commit must refuse before its
// first rename rather than overwrite it.
TEST(PurgeCommit, ALeftoverOldFileStopsItWithErrorFiftyEightAndNothingMoved) {
  TempClub club;
  club.Write("ITEM.001", "all");
  club.Write("ITEM.010", "kept");
  club.Write("ITEM.050", "leftover");
  try {
    CommitPurge(club.Files());
    // FAIL returns from the test, so the file checks below run only after an error was thrown.
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 58);
  }
  EXPECT_EQ(club.Read("ITEM.001"), "all");
  EXPECT_EQ(club.Read("ITEM.050"), "leftover");
}

}  // namespace
}  // namespace bravello
