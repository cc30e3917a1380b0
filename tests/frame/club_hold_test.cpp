#include "frame/club_hold.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "counting_menu.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {
namespace {

TEST(ClubHoldTest, WaitsWhileAnotherProgramHoldsTheDirectoryThenGoesOn) {
  Program p(kPelwin);
  WriteDefaultSettings(p.dir);
  p.machine.holdBusyFor = 3;
  std::string waiting;
  CountingMenu menu;
  p.machine.Then([&] { waiting = p.Row(10); }).Idle(5).Press(Key('x'));
  p.Run(std::ref(menu));
  EXPECT_NE(waiting.find("Another program of the suite is using this club's files."),
            std::string::npos);
  EXPECT_EQ(p.machine.holdAttempts, 4);
  EXPECT_EQ(menu.entries, 1);
  // The waiting screen leaves nothing behind outside the main menu's frame.
  EXPECT_EQ(p.At(25, 1).bg, 0);
}

TEST(ClubHoldTest, EscLeavesWithoutTouchingTheFiles) {
  Program p(kMardek);
  p.machine.holdBusyFor = 1000;
  CountingMenu menu;
  p.machine.Idle(2).Esc();
  ProgramOutcome out = p.Run(std::ref(menu));
  EXPECT_EQ(out.status, kLeftWhileBusy);
  EXPECT_EQ(menu.entries, 0);
  EXPECT_FALSE(p.machine.Posix().Exists("ITEM.099"));
}

// The real lock: a second holder is refused (also in another process) until the first lets
// go, and a hold kept across exec is adopted by the next program.
TEST(ClubHoldTest, PosixHoldIsExclusiveAndSurvivesExec) {
  TempDir dir;
  auto first = std::make_unique<PosixFileSystem>(dir.Path());
  ASSERT_TRUE(first->TryHoldDirectory());

  pid_t child = ::fork();
  if (child == 0) {
    PosixFileSystem other(dir.Path());
    ::_exit(other.TryHoldDirectory() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second holder was let in";

  // Handed over: the child stands for the exec'd program, inheriting the descriptor.
  first->KeepHoldAcrossExec();
  child = ::fork();
  if (child == 0) {
    PosixFileSystem next(dir.Path());
    ::_exit(next.TryHoldDirectory() && std::getenv(kHoldFdVariable) == nullptr ? 0 : 1);
  }
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the hand-over was not adopted";
  ::unsetenv(kHoldFdVariable);

  first.reset();
  PosixFileSystem after(dir.Path());
  EXPECT_TRUE(after.TryHoldDirectory());
}

}  // namespace
}  // namespace bravello::test
