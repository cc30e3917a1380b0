// The holds of a program among others in one club directory: where it waits, what it shows
// meanwhile, what Esc does, and the start that is refused where files cannot be locked. The
// other program is a ClubLocks of the test's own over the same directory (its locks conflict
// with the program's as another process's would).
#include "frame/club_hold.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "counting_menu.h"
#include "data/club_locks.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/faulty_files.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "manager/main_menu.h"
#include "platform/posix_filesystem.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

// Another program of the suite over the same directory.
struct Other {
  explicit Other(const TempDir& dir) : files(dir.Path()), locks(files) {}
  PosixFileSystem files;
  ClubLocks locks;
};

bool Shows(const Program& p, std::string_view text) {
  return p.Dump().find(text) != std::string::npos;
}

TEST(ClubHoldTest, MainMenuWaitsWhileAWholeFileOperationRunsThenGoesOnOverTheSameScreen) {
  Program p(kPelwin);
  WriteDefaultSettings(p.dir);
  Other other(p.dir);
  ASSERT_TRUE(other.locks.TryStartWholeFile());
  bool waitingShown = false;
  bool quietFirst = false;
  bool menuAfter = false;
  p.machine.Idle(0.1)
      .Then([&] { quietFirst = !Shows(p, "W A I T I N G"); })
      .Idle(2)
      .Then([&] {
        waitingShown = Shows(p, "W A I T I N G") &&
                       Shows(p, "Another program of the suite is working on this club's files");
        other.locks.EndWholeFile();
      })
      .Idle(1)
      .Then([&] { menuAfter = Shows(p, "M A I N   M E N U") && !Shows(p, "W A I T I N G"); });
  p.Run(PlayerMainMenu);
  EXPECT_TRUE(quietFirst) << "a short wait shows nothing";
  EXPECT_TRUE(waitingShown);
  EXPECT_TRUE(menuAfter) << p.Dump();
}

// Keys typed at the waiting screen are dropped, as it says: after the wait the main menu takes
// no choice typed blind while the screen it was typed for was not there.
TEST(ClubHoldTest, KeysTypedAtTheWaitingScreenAreDropped) {
  Program p(kPelwin);
  WriteDefaultSettings(p.dir);
  Other other(p.dir);
  ASSERT_TRUE(other.locks.TryStartWholeFile());
  bool said = false;
  bool mainMenu = false;
  p.machine.Idle(1).Then([&] { said = Shows(p, "keys typed while it waits are not kept"); });
  p.machine.Type("RV").Idle(0.5).Then([&] { other.locks.EndWholeFile(); });
  p.machine.Idle(2).Then([&] {
    mainMenu = Shows(p, "M A I N   M E N U") && !Shows(p, "P L A Y E R ' S   M E N U");
  });
  p.Run(PlayerMainMenu);
  EXPECT_TRUE(said) << p.Dump();
  EXPECT_TRUE(mainMenu) << p.Dump();
}

TEST(ClubHoldTest, EscAtTheMainMenusWaitLeavesTheProgram) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  Other other(p.dir);
  ASSERT_TRUE(other.locks.TryStartWholeFile());
  p.machine.Idle(2).Esc();
  ProgramOutcome out = p.Run(ManagerMainMenu);
  EXPECT_EQ(out.status, kLeftWhileBusy);
  EXPECT_FALSE(p.dir.Exists("ITEM.001")) << "the golfer file was opened while another rewrote it";
}

// A whole-file operation waits for the programs inside an operation, not for those at a menu;
// operations that start meanwhile wait behind it, so that it gets its turn.
TEST(ClubHoldTest, AWholeFileOperationWaitsForOperationsAndOperationsWaitBehindIt) {
  TempDir dir;
  Other reader(dir), writer(dir), later(dir);
  ASSERT_TRUE(reader.locks.TryEnterOperation());
  ASSERT_TRUE(reader.locks.TryEnterOperation()) << "nested: counted";
  EXPECT_FALSE(writer.locks.TryStartWholeFile());
  EXPECT_FALSE(later.locks.TryEnterOperation()) << "no operation starts while one waits";
  reader.locks.LeaveOperation();
  EXPECT_FALSE(writer.locks.TryStartWholeFile()) << "still inside the outer operation";
  reader.locks.LeaveOperation();
  EXPECT_TRUE(writer.locks.TryStartWholeFile());
  EXPECT_FALSE(reader.locks.TryEnterOperation());
  EXPECT_FALSE(later.locks.TryStartWholeFile());
  writer.locks.EndWholeFile();
  EXPECT_TRUE(later.locks.TryEnterOperation());
  EXPECT_TRUE(reader.locks.TryEnterOperation()) << "operations share the hold";
  // Given up before its turn, a whole-file operation lets the others in again.
  EXPECT_FALSE(writer.locks.TryStartWholeFile());
  writer.locks.AbandonWholeFile();
  Other fourth(dir);
  EXPECT_TRUE(fourth.locks.TryEnterOperation());
}

TEST(ClubHoldTest, ThePurgeWaitsForAnotherProgramsOperationAndEscGivesItUp) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  std::vector<GolferRecord> golfers{MakeGolfer("ALPHA", "Able", "Ann")};
  golfers[0].deleteMark = '*';
  WriteGolfers(p.dir, golfers);
  Other other(p.dir);
  bool waiting = false;
  std::string clockThen, clockLater;
  // Main menu, C, D, D: the purge confirmed while the other program is inside an operation.
  p.machine.Type("C").Type("D").Then([&] { ASSERT_TRUE(other.locks.TryEnterOperation()); });
  p.machine.Type("D").Idle(2).Then([&] {
    waiting = Shows(p, "W A I T I N G") &&
              Shows(p, "Waiting until the other programs of the suite have finished");
    clockThen = p.Text(2, 68, 8);
  });
  p.machine.Idle(1.5).Then([&] { clockLater = p.Text(2, 68, 8); });
  p.machine.Esc().Idle(1);
  p.Run(ManagerMainMenu);
  EXPECT_TRUE(waiting);
  EXPECT_NE(clockThen, clockLater) << "the clock stood still while the program waited";
  EXPECT_EQ(ReadGolfers(p.dir).size(), 1U) << "the purge ran beside another program's operation";
  EXPECT_FALSE(p.dir.Exists("ITEM.010"));
  EXPECT_TRUE(Shows(p, "M A I N   M E N U")) << p.Dump();
  other.locks.LeaveOperation();
  EXPECT_TRUE(other.locks.TryStartWholeFile()) << "the purge left its turn";
}

// A file system whose locks fail (ENOLCK, as a network share mounted without locking): the
// program says so and ends, before it reads or writes any club file.
TEST(ClubHoldTest, AStartWhereFilesCannotBeLockedIsRefused) {
  Program p(kPelwin);
  WriteDefaultSettings(p.dir);
  HookedFileSystem noLocks(p.machine.Posix(), [](const FileOp& op) {
    if (op.kind == FileOpKind::kLock) ThrowErrno(ENOLCK, "lock " + op.name);
  });
  p.machine.SetFileSystem(&noLocks);
  bool refusal = false;
  CountingMenu menu;
  p.machine.Then([&] { refusal = Shows(p, "N O   L O C K S") && Shows(p, "cannot be locked"); })
      .Press(Key('x'));
  ProgramOutcome out = p.Run(std::ref(menu));
  EXPECT_TRUE(refusal) << p.Dump();
  EXPECT_EQ(out.status, kCannotLock);
  EXPECT_NE(out.report.find("cannot lock the club's files"), std::string::npos) << out.report;
  EXPECT_NE(out.report.find("error 75"), std::string::npos) << out.report;
  EXPECT_EQ(menu.entries, 0);
  EXPECT_FALSE(p.dir.Exists("ITEM.099"));
}

// The lock file's counters cannot be written (a full disk): the save stands, with no error
// screen; the others only learn of it later (at their next main menu).
TEST(ClubHoldTest, ALockFileThatCannotBeWrittenStopsNoSave) {
  Program p(kPelwin);
  WriteDefaultSettings(p.dir);
  WriteGolfers(p.dir, {MakeGolfer("ACE", "Palmer", "Arnold", 1)});
  HookedFileSystem full(p.machine.Posix(), [](const FileOp& op) {
    if (op.name == "ITEM.006" && op.kind == FileOpKind::kWrite) ThrowErrno(ENOSPC, "write");
  });
  p.machine.SetFileSystem(&full);
  bool errorShown = true;
  p.machine.Type("RC").Type("ACE").Enter().Type("A").Enter().Type("90").Enter().Type("70");
  p.machine.Enter().Type("N").Enter().Type("S").Idle(2).Then(
      [&] { errorShown = Shows(p, "error #"); });
  p.Run(PlayerMainMenu);
  EXPECT_FALSE(errorShown) << p.Dump();
  std::vector<GolferRecord> file = ReadGolfers(p.dir);
  ASSERT_EQ(file.size(), 1U);
  EXPECT_EQ(file[0].scores[1], 90);
}


// A program left at the password prompt of a view, a change or a correction, or at the message
// of a password not found, holds up no whole-file operation (a nightly backup beside a kiosk
// left there). Once the password is
// answered it waits for the one under way, with the waiting screen, and then finds the golfer
// in the files as they are; from the look-up on, the operation holds them again, but for the
// kiosk's view, which has read all it shows (a golfer who walks away from it holds up nothing).
TEST(ClubHoldTest, AProgramAtAPasswordPromptHoldsUpNoWholeFileOperation) {
  struct Case {
    const char* name;
    const Profile& program;
    const char* keys;  // from the main menu to the password prompt
    bool heldAtRecord;  // while the record shows
  } cases[] = {
      {"PELWIN view", kPelwin, "RV", false},   {"PELWIN change", kPelwin, "RC", true},
      {"MARDEK view", kMardek, "CV", true},    {"MARDEK change", kMardek, "CC", true},
      {"MARDEK correction", kMardek, "CR", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(c.program);
    WriteDefaultSettings(p.dir);
    WriteGolfers(p.dir, {MakeGolfer("ACE", "Palmer", "Arnold", 1)});
    Other other(p.dir);
    auto freeNow = [&] {
      if (!other.locks.TryStartWholeFile()) return false;
      other.locks.EndWholeFile();
      return true;
    };
    bool freeAtNotFound = false;
    bool free = false;
    bool waiting = false;
    bool found = false;
    bool heldAfter = false;
    p.machine.Type(c.keys).Type("NOPE").Enter().Idle(1).Then([&] {
      freeAtNotFound = Shows(p, "not found") && freeNow();
    });
    p.machine.Press(Key(' ')).Idle(1).Then([&] { free = other.locks.TryStartWholeFile(); });
    p.machine.Type("ACE").Enter().Idle(1).Then([&] {
      waiting = Shows(p, "W A I T I N G") && !Shows(p, "Palmer");
      if (free) other.locks.EndWholeFile();
    });
    p.machine.Idle(2).Then([&] {
      found = Shows(p, "Palmer") && !Shows(p, "W A I T I N G");
      heldAfter = !other.locks.TryStartWholeFile();
      if (!heldAfter) other.locks.EndWholeFile();
    });
    p.Run(&c.program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
    EXPECT_TRUE(freeAtNotFound) << "held at the message of a password not found\n" << p.Dump();
    EXPECT_TRUE(free) << "held at the password prompt";
    EXPECT_TRUE(waiting) << p.Dump();
    EXPECT_TRUE(found) << p.Dump();
    EXPECT_EQ(heldAfter, c.heldAtRecord) << "the operation's hold while the record shows";
    other.locks.AbandonWholeFile();
  }
}

}  // namespace
}  // namespace bravello::test
