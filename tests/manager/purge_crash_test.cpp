// A purge cut off at every step of its file sequence, by a file error and by SIGKILL, never
// loses a golfer: the next start finds the golfer file and the removed-records file together as
// they were before or after the purge.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "data/club_files.h"
#include "harness/faulty_files.h"
#include "manager_fixture.h"
#include "platform/errors.h"

namespace bravello::test {
namespace {

// File order D, A*, C, B*; password order A, B, C, D. ITEM.099 holds Z from an earlier purge.
struct CrashClub {
  GolferRecord a = Golfer("A", true), b = Golfer("B", true), c = Golfer("C"), d = Golfer("D");
  GolferRecord z = Golfer("Z", true);
  std::string before = Bytes({d, a, c, b});
  std::string after = Bytes({c, d});
  std::string removedBefore = Bytes({z});
  std::string removedAfter = Bytes({z, a, b});

  void Make(const TempDir& dir) const {
    MakeClub(dir, {d, a, c, b});
    dir.Write("ITEM.099", removedBefore);
  }

  // The golfer file is whole, before or after the purge, and the removed-records file goes
  // with it: no record is lost, and none is in both files.
  void ExpectNothingLost(const TempDir& dir, const std::string& where) const {
    SCOPED_TRACE(where);
    EXPECT_FALSE(dir.Exists("ITEM.010"));
    EXPECT_FALSE(dir.Exists("ITEM.050"));
    EXPECT_FALSE(dir.Exists("ITEM.099.new"));
    std::string golfers = dir.Read("ITEM.001");
    std::string removed = dir.Read("ITEM.099");
    if (golfers == after) {
      EXPECT_EQ(removed, removedAfter);
    } else {
      EXPECT_EQ(golfers, before);
      EXPECT_EQ(removed, removedBefore);
    }
  }
};

// Counts the file operations of the purge, from its opening of the work file on (the journal's
// lines after it are not the purge's: their failures are the journal's tests; nor are those of
// the lock file, which holds nothing of the club).
struct PurgeOps {
  bool started = false;
  int count = 0;
  // True at the operation that is number `n` of the purge.
  bool At(const FileOp& op, int n) {
    if (op.name == "ITEM.005" || op.name == kLockFileName) return false;
    if (!started && op.kind == FileOpKind::kOpen && op.name == "ITEM.010") started = true;
    return started && ++count == n;
  }
};

// The keys of one purge from the main menu; `last` runs before its last key, which also
// dismisses an error screen.
void ScriptPurge(
    HeadlessMachine& machine, std::function<void()> last = [] {}) {
  ToPurgeWarning(machine);
  machine.Press(Key('D')).Idle(60).Then(std::move(last)).Press(Key(' '));
}

// Starts the manager's module afresh over the directory and lets it reach its main menu.
void StartAgain(const TempDir& dir) {
  Program again(kMardek, dir);
  again.Run(PurgeMenu);
  EXPECT_TRUE(again.exhausted);
}

int CountPurgeOps(const CrashClub& club) {
  Program p(kMardek);
  club.Make(p.dir);
  PurgeOps ops;
  HookedFileSystem hooked(p.machine.Posix(), [&](const FileOp& op) { ops.At(op, 0); });
  p.machine.SetFileSystem(&hooked);
  ScriptPurge(p.machine);
  p.Run(PurgeMenu);
  EXPECT_EQ(p.dir.Read("ITEM.001"), club.after);
  return ops.count;
}

TEST(PurgeCrash, AFileErrorAtAnyStepLeavesTheGolferFileBeforeOrAfter) {
  CrashClub club;
  const int total = CountPurgeOps(club);
  ASSERT_GT(total, 10);
  for (int n = 1; n <= total; ++n) {
    Program p(kMardek);
    club.Make(p.dir);
    PurgeOps ops;
    std::string failed;
    HookedFileSystem hooked(p.machine.Posix(), [&](const FileOp& op) {
      if (ops.At(op, n)) {
        failed = Describe(op);
        throw RunTimeError{err::kDiskFull, failed};
      }
    });
    p.machine.SetFileSystem(&hooked);
    std::string errorLine;
    // The commit begun: its files are written and it syncs the directory or renames (from
    // then on the work files are what the recovery goes by).
    bool committing = false;
    bool workFilesAtTheError = false;
    HookedFileSystem watched(hooked, [&](const FileOp& op) {
      if (failed.empty() && (op.kind == FileOpKind::kRename || op.kind == FileOpKind::kReplace ||
                             op.kind == FileOpKind::kSyncDirectory)) {
        committing = true;
      }
    });
    p.machine.SetFileSystem(&watched);
    ScriptPurge(p.machine, [&] {
      errorLine = p.Text(10, 14, 53);
      workFilesAtTheError = p.dir.Exists("ITEM.010") || p.dir.Exists("ITEM.099.new");
    });
    p.Run(PurgeMenu);
    SCOPED_TRACE("failed at " + std::to_string(n) + ": " + failed);
    EXPECT_NE(errorLine.find("error #:  61"), std::string::npos) << errorLine;
    // A purge that fails before its commit has dropped its work files by the error screen.
    if (!committing) {
      EXPECT_FALSE(workFilesAtTheError);
    }
    // Back at the main menu of the same run, and again after a fresh start.
    club.ExpectNothingLost(p.dir, "after the error trap");
    StartAgain(p.dir);
    club.ExpectNothingLost(p.dir, "after a fresh start");
  }
}

TEST(PurgeCrash, AProcessKilledAtAnyStepLeavesTheGolferFileBeforeOrAfter) {
  CrashClub club;
  const int total = CountPurgeOps(club);
  int killed = 0;
  for (int n = 1; n <= total + 1; ++n) {
    TempDir dir;
    club.Make(dir);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child: a manager's module that dies at the n-th file operation of its purge.
      {
        Program p(kMardek, dir);
        PurgeOps ops;
        HookedFileSystem hooked(p.machine.Posix(), [&](const FileOp& op) {
          if (ops.At(op, n)) ::kill(::getpid(), SIGKILL);
        });
        p.machine.SetFileSystem(&hooked);
        ScriptPurge(p.machine);
        p.Run(PurgeMenu);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    if (n <= total) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      ++killed;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(dir.Read("ITEM.001"), club.after);
    }
    StartAgain(dir);
    club.ExpectNothingLost(dir, "after the restart");
  }
  EXPECT_EQ(killed, total);
}

}  // namespace
}  // namespace bravello::test
