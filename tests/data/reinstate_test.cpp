// A removed golfer put back into the golfer file, cut off at every step of its file sequence by
// a file error and by SIGKILL: the next start (the purge's recovery) finds ITEM.001 and ITEM.099
// together as they were before or after.
#include "data/reinstate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "data/golfer_file.h"
#include "data/purge_files.h"
#include "harness/faulty_files.h"
#include "harness/file_faults.h"
#include "platform/errors.h"
#include "temp_club.h"

namespace bravello {
namespace {

using test::TempClub;

GolferRecord Golfer(std::string_view password, std::int16_t card, char mark = ' ') {
  GolferRecord r;
  StorePassword(r, password);
  r.lastName.Set(password);
  r.cardNumber = card;
  r.addMark = 'A';
  r.deleteMark = mark;
  return r;
}

std::string Bytes(const std::vector<GolferRecord>& records) {
  std::string out;
  for (const GolferRecord& r : records) {
    GolferBytes b = EncodeGolfer(r);
    out.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return out;
}

// ITEM.001 holds A and B, ITEM.099 holds X, Y and Z (marked, as purges leave them); Y goes back.
struct ReinstateClub {
  GolferRecord a = Golfer("A", 1), b = Golfer("B", 2);
  GolferRecord x = Golfer("X", 7, '*'), y = Golfer("Y", 8, '*'), z = Golfer("Z", 9, '*');
  GolferRecord yBack = Golfer("Y", 8);
  std::string golfersBefore = Bytes({a, b}), golfersAfter = Bytes({a, b, yBack});
  std::string removedBefore = Bytes({x, y, z}), removedAfter = Bytes({x, z});

  void Make(TempClub& club) const {
    club.Write("ITEM.001", golfersBefore);
    club.Write("ITEM.099", removedBefore);
  }
  // After the next start's recovery: both files before, or both after, and no work file.
  void ExpectBeforeOrAfter(TempClub& club, const std::string& where) const {
    SCOPED_TRACE(where);
    RecoverInterruptedPurge(club.Files());
    for (const char* work : {"ITEM.010", "ITEM.050", "ITEM.099.new"}) {
      EXPECT_FALSE(club.Files().Exists(work)) << work;
    }
    if (club.Read("ITEM.001") == golfersAfter) {
      EXPECT_EQ(club.Read("ITEM.099"), removedAfter);
    } else {
      EXPECT_EQ(club.Read("ITEM.001"), golfersBefore);
      EXPECT_EQ(club.Read("ITEM.099"), removedBefore);
    }
  }
};

TEST(Reinstate, PutsTheGolferBackUnmarkedAfterTheOthersAndTakesItOutOfTheRemoved) {
  TempClub club;
  ReinstateClub c;
  c.Make(club);
  EXPECT_EQ(ReinstateRemovedGolfer(club.Files(), 2), c.yBack);
  EXPECT_EQ(club.Read("ITEM.001"), c.golfersAfter);
  EXPECT_EQ(club.Read("ITEM.099"), c.removedAfter);
  EXPECT_EQ(ReadPurgeState(club.Files()), PurgeState::kClean);
  EXPECT_FALSE(club.Files().Exists("ITEM.099.new"));

  // The last removed golfer leaves an empty ITEM.099; a club without ITEM.001 gets one.
  TempClub empty;
  empty.Write("ITEM.099", Bytes({c.x}));
  ReinstateRemovedGolfer(empty.Files(), 1);
  EXPECT_EQ(empty.Read("ITEM.001"), Bytes({Golfer("X", 7)}));
  EXPECT_EQ(empty.Read("ITEM.099"), "");

  try {
    ReinstateRemovedGolfer(club.Files(), 3);
    ADD_FAILURE() << "record 3 of a file of two";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, err::kBadRecordNumber);
  }
}

int CountOps() {
  TempClub club;
  ReinstateClub c;
  c.Make(club);
  int ops = 0;
  test::HookedFileSystem hooked(club.Files(), [&](const test::FileOp& op) {
    if (test::CountsAsFileOperation(op)) ++ops;
  });
  ReinstateRemovedGolfer(hooked, 2);
  return ops;
}

TEST(ReinstateCrash, AFileErrorAtAnyStepLeavesBothFilesBeforeOrAfter) {
  const int total = CountOps();
  ASSERT_GT(total, 10);
  for (int n = 1; n <= total; ++n) {
    for (bool half : {false, true}) {
      TempClub club;
      ReinstateClub c;
      c.Make(club);
      test::Fault fault{n, ENOSPC, std::nullopt};
      if (half) fault.writtenFirst = kGolferRecordSize / 2;
      test::FaultyFileSystem faulty(club.Files(), fault);
      try {
        ReinstateRemovedGolfer(faulty, 2);
        ADD_FAILURE() << "operation " << n << " did not fail";
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number, err::kDiskFull);
      }
      c.ExpectBeforeOrAfter(club, "failed at " + std::to_string(n) + ": " + faulty.Failed());
    }
  }
}

TEST(ReinstateCrash, AProcessKilledAtAnyStepLeavesBothFilesBeforeOrAfter) {
  const int total = CountOps();
  int before = 0;
  int after = 0;
  for (int n = 1; n <= total + 1; ++n) {
    TempClub club;
    ReinstateClub c;
    c.Make(club);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int ops = 0;
      test::HookedFileSystem hooked(club.Files(), [&](const test::FileOp& op) {
        if (test::CountsAsFileOperation(op) && ++ops == n) ::kill(::getpid(), SIGKILL);
      });
      ReinstateRemovedGolfer(hooked, 2);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(n <= total, WIFSIGNALED(status)) << n;
    c.ExpectBeforeOrAfter(club, "killed at operation " + std::to_string(n));
    (club.Read("ITEM.001") == c.golfersAfter ? after : before) += 1;
  }
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 1);
}

}  // namespace
}  // namespace bravello
