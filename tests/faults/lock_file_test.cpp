// The lock file ITEM.006 that a program cannot use: a link a member of the club's group
// planted, or a file of another user that shuts this one out. The programs refuse to start
// rather than work without locks beside the others, `bravello` refuses to write and `check`
// names it; a lock file a program makes has the golfer file's rights, whatever its umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "frame/club_hold.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "in_child.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

namespace fs = std::filesystem;

MainMenu MenuOf(const Profile& program) {
  return &program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu);
}

// The club as the group's: every file given to `nobody` (a member), the golfer file 0660.
void GiveToGroup(const TempDir& club) {
  ChildOutcome out = InChild([&] {
    BecomeUnprivileged(club.Path());
    ::chmod(club.File("ITEM.001").c_str(), 0660);
    return std::string();
  });
  if (out.skipped) GTEST_SKIP() << out.text;
  ASSERT_EQ(out.text, "");
}

// One start of `program` over the club: what it showed, its end, and the golfer file after.
std::string StartRefused(const Profile& program, const TempDir& club, const std::string& line,
                         int error) {
  const std::string golfers = club.Read("ITEM.001");
  std::string screen;
  Program p(program, club);
  p.machine.Then([&] { screen = p.Dump(); }).Press(Key(' '));
  const ProgramOutcome out = p.Run(MenuOf(program));
  std::ostringstream failed;
  if (out.status != kCannotLock) failed << "exit status " << out.status << "\n";
  for (const std::string& shown : {std::string("N O   L O C K S"),
                                   std::string("The lock file ITEM.006 of this club directory"),
                                   line, std::string("does not start")}) {
    if (screen.find(shown) == std::string::npos) failed << "not shown: " << shown << "\n";
  }
  for (const std::string& said :
       {club.File("ITEM.006"), "(error " + std::to_string(error) + ":"}) {
    if (out.report.find(said) == std::string::npos) failed << "not reported: " << said << "\n";
  }
  if (club.Read("ITEM.001") != golfers) failed << "ITEM.001 changed\n";
  if (!failed.str().empty()) failed << screen << "\n" << out.report << "\n";
  return failed.str();
}

// A planted link (run as the manager, root) and a 0644 file of another user (run as a member
// of the group): both modules refuse at once, naming the file and what to do.
TEST(LockFile, ALockFileThatCannotBeUsedRefusesTheStart) {
  struct Case {
    const char* name;
    const Profile& program;
    bool link;  // else a 0644 file of root's, the program run as nobody
    const char* line;
    int error;
  } cases[] = {
      {"link, MARDEK", kMardek, true, "it is a link", 54},
      {"link, PELWIN", kPelwin, true, "it is a link", 54},
      {"0644 of another user, MARDEK", kMardek, false, "this user may not read and write it", 70},
      {"0644 of another user, PELWIN", kPelwin, false, "this user may not read and write it", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir club;
    MakeFaultClub(club);
    TempDir outside;
    outside.Write("victim", "the manager's own file\n");
    GiveToGroup(club);
    if (HasFatalFailure() || IsSkipped()) return;
    if (c.link) {
      ChildOutcome planted = InChild([&] {
        BecomeNobody();
        return ::symlink(outside.File("victim").c_str(), club.File("ITEM.006").c_str()) == 0
                   ? std::string()
                   : std::string("no link");
      });
      ASSERT_EQ(planted.text, "");
      EXPECT_EQ(StartRefused(c.program, club, c.line, c.error), "");
      EXPECT_EQ(outside.Read("victim"), "the manager's own file\n");
      EXPECT_TRUE(fs::is_symlink(club.File("ITEM.006")));
      continue;
    }
    // Made by a program of root's under umask 022, as the first start of the day can.
    club.Write("ITEM.006", "");
    ::chmod(club.File("ITEM.006").c_str(), 0644);
    ChildOutcome run = InChild([&] {
      BecomeNobody();
      return StartRefused(c.program, club, c.line, c.error);
    });
    if (run.skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.text, "");
  }
}

// The first program to start makes the lock file with the golfer file's mode (and, as root,
// its owner), not with the rights its own umask 022 would give: the next user of the group
// locks it too.
TEST(LockFile, TheLockFileIsMadeWithTheGolferFilesRights) {
  for (bool asNobody : {true, false}) {
    SCOPED_TRACE(asNobody ? "made by a member of the group" : "made by root");
    TempDir club;
    MakeFaultClub(club);
    GiveToGroup(club);
    if (HasFatalFailure() || IsSkipped()) return;
    ChildOutcome run = InChild([&] {
      if (asNobody) BecomeNobody();
      ::umask(022);
      Program p(kMardek, club);
      p.machine.Idle(2).Press(ExtKey(scan::kF2)).Press(Key(' '));
      p.Run(MenuOf(kMardek));
      struct stat lock {};
      struct stat golfers {};
      if (::lstat(club.File("ITEM.006").c_str(), &lock) != 0) return std::string("no ITEM.006");
      ::lstat(club.File("ITEM.001").c_str(), &golfers);
      std::ostringstream failed;
      if ((lock.st_mode & 0777) != 0660) failed << "mode " << std::oct << (lock.st_mode & 0777);
      if (lock.st_uid != golfers.st_uid || lock.st_gid != golfers.st_gid) failed << " owner";
      return failed.str();
    });
    if (run.skipped) GTEST_SKIP() << run.text;
    EXPECT_EQ(run.text, "");
  }
}

// `bravello check` checks the whole club beside a bad lock file and names it; a command that
// writes refuses, naming it, and changes nothing.
TEST(LockFile, BravelloNamesABadLockFileAndWritesNothingBesideIt) {
  TempDir out;
  auto bravello = [&](const std::string& args) {
    const std::string command = std::string(BRAVELLO_PROGRAM) + " " + args + " >" +
                                out.File("said") + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  struct Case {
    const char* name;
    bool link;  // else a file 0644 of root's beside a golfer file 0660
    const char* problem;
  } cases[] = {
      {"link", true, "ITEM.006: is a symbolic link"},
      {"0644", false, "ITEM.006: not every user who may write ITEM.001 may read and write it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir club;
    MakeFaultClub(club);
    ::chmod(club.File("ITEM.001").c_str(), 0660);
    if (c.link) {
      ASSERT_EQ(::symlink(out.File("nowhere").c_str(), club.File("ITEM.006").c_str()), 0);
    } else {
      club.Write("ITEM.006", "");
      ::chmod(club.File("ITEM.006").c_str(), 0644);
    }
    EXPECT_EQ(bravello("check " + club.Path()), 1);
    const std::string said = out.Read("said");
    EXPECT_NE(said.find(c.problem), std::string::npos) << said;
    EXPECT_NE(said.find(" found."), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot be locked"), std::string::npos) << said;
    if (!c.link) continue;
    const std::string settings = club.Read("ITEM.003");
    EXPECT_NE(bravello("settings " + club.Path() + " clubName=Elsewhere"), 0);
    const std::string refused = out.Read("said");
    EXPECT_NE(refused.find("cannot use the lock file " + club.File("ITEM.006")),
              std::string::npos)
        << refused;
    EXPECT_EQ(club.Read("ITEM.003"), settings);
    EXPECT_FALSE(fs::exists(out.File("nowhere")));
  }
}

}  // namespace
}  // namespace bravello::test
