// The club's locks on ITEM.006 between programs: each ClubLocks over the directory is one
// program (its own open file), and a forked child stands for one that dies.
#include "data/club_locks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

#include "harness/headless_machine.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {
namespace {

struct Program {
  explicit Program(const TempDir& dir) : files(dir.Path()), locks(files) {}
  PosixFileSystem files;
  ClubLocks locks;
};

// Runs `holder` in a child that then waits to be killed; returns its pid once it holds.
pid_t HoldInChild(const TempDir& dir, const std::function<bool(ClubLocks&)>& holder) {
  int ready[2];
  EXPECT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    Program p(dir);
    char ok = holder(p.locks) ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  EXPECT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(ok, '1');
  return child;
}

void Kill(pid_t child) {
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
}

TEST(ClubLocksTest, ARecordIsHeldByOneProgramAndCountedWithinIt) {
  TempDir dir;
  Program a(dir), b(dir);
  ASSERT_TRUE(a.locks.TryTakeRecord(7));
  EXPECT_TRUE(a.locks.TryTakeRecord(7)) << "the holder may take it again";
  EXPECT_FALSE(b.locks.TryTakeRecord(7));
  EXPECT_TRUE(b.locks.TryTakeRecord(8)) << "another record is free";
  a.locks.ReleaseRecord(7);
  EXPECT_FALSE(b.locks.TryTakeRecord(7)) << "still held once";
  EXPECT_TRUE(a.locks.HoldsRecord(7));
  a.locks.ReleaseRecord(7);
  EXPECT_FALSE(a.locks.HoldsRecord(7));
  EXPECT_TRUE(b.locks.TryTakeRecord(7));
  EXPECT_THROW(a.locks.ReleaseRecord(7), std::logic_error);
}

// Locks die with their process, also with SIGKILL: nothing stays locked.
TEST(ClubLocksTest, AKilledProgramHoldsNothing) {
  TempDir dir;
  pid_t editor = HoldInChild(dir, [](ClubLocks& l) { return l.TryTakeRecord(3); });
  pid_t purger = HoldInChild(dir, [](ClubLocks& l) { return l.TryStartWholeFile(); });
  Program me(dir);
  EXPECT_FALSE(me.locks.TryTakeRecord(3));
  EXPECT_FALSE(me.locks.TryEnterOperation());
  Kill(editor);
  Kill(purger);
  EXPECT_TRUE(me.locks.TryTakeRecord(3));
  EXPECT_TRUE(me.locks.TryEnterOperation());
}

TEST(ClubLocksTest, MisusesAreLogicErrors) {
  TempDir dir;
  Program p(dir);
  EXPECT_THROW(p.locks.LeaveOperation(), std::logic_error);
  EXPECT_THROW(p.locks.EndWholeFile(), std::logic_error);
  EXPECT_THROW(p.locks.ReleaseAppend(), std::logic_error);
  ASSERT_TRUE(p.locks.TryEnterOperation());
  // Made exclusive over its own shared hold, two programs doing so would wait for each other.
  EXPECT_THROW(p.locks.TryStartWholeFile(), std::logic_error);
  p.locks.TakeAppend(LockKind::kShared);
  EXPECT_THROW(p.locks.TakeAppend(LockKind::kExclusive), std::logic_error);
  p.locks.ReleaseAppend();
  p.locks.LeaveOperation();
}

// Inside a whole-file operation every other hold only counts: nothing of it is given up.
TEST(ClubLocksTest, HoldsInsideAWholeFileOperationKeepItWhole) {
  TempDir dir;
  Program p(dir), other(dir);
  ASSERT_TRUE(p.locks.TryStartWholeFile());
  EXPECT_TRUE(p.locks.TryEnterOperation());
  EXPECT_TRUE(p.locks.InsideOperation());
  p.locks.LeaveOperation();
  EXPECT_TRUE(p.locks.TryStartWholeFile());
  EXPECT_FALSE(p.locks.EndWholeFile()) << "nested: still held";
  EXPECT_FALSE(other.locks.TryEnterOperation());
  p.locks.TakeAppend(LockKind::kExclusive);
  p.locks.TakeAppend(LockKind::kShared);  // within the exclusive one: counted
  p.locks.ReleaseAppend();
  p.locks.ReleaseAppend();
  ASSERT_TRUE(p.locks.EndWholeFile());
  EXPECT_TRUE(other.locks.TryEnterOperation());
}

TEST(ClubLocksTest, TheCountersCountSavesAndWholeFileOperationsForEveryProgram) {
  TempDir dir;
  Program a(dir), b(dir);
  EXPECT_EQ(a.locks.Read(), (ClubCounters{0, 0})) << "a new lock file";
  EXPECT_EQ(a.locks.CountSave(), (ClubCounters{0, 0}));
  EXPECT_EQ(b.locks.CountSave(), (ClubCounters{1, 0})) << "the counters before";
  ASSERT_TRUE(b.locks.TryStartWholeFile());
  EXPECT_EQ(b.locks.WholeFileCountedFrom(), (ClubCounters{2, 0}));
  EXPECT_EQ(a.locks.Read(), (ClubCounters{2, 1})) << "counted as it starts";
  EXPECT_TRUE(b.locks.EndWholeFile());
  EXPECT_EQ(a.locks.Read(), (ClubCounters{2, 1}));
  EXPECT_EQ(dir.Read("ITEM.006"), std::string("\x02\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0", 16));
}

// The append lock waits for its holder rather than failing: a child holds it for a moment.
TEST(ClubLocksTest, TheAppendLockWaitsForItsHolder) {
  TempDir dir;
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  pid_t child = ::fork();
  if (child == 0) {
    Program p(dir);
    p.locks.TakeAppend(LockKind::kExclusive);
    char c = 'x';
    (void)!::write(go[1], &c, 1);
    ::usleep(200'000);
    p.locks.ReleaseAppend();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(go[0], &c, 1), 1);
  Program me(dir);
  const auto start = std::chrono::steady_clock::now();
  me.locks.TakeAppend(LockKind::kShared);
  const auto waited = std::chrono::steady_clock::now() - start;
  me.locks.ReleaseAppend();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_GE(waited, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace bravello::test
