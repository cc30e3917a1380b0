// Two programs of the suite on one club directory at once, on the headless machine: the kiosk's
// PELWIN and the office's MARDEK, each a module with a headless machine of its own over the
// same files. One runs inside the other's wait (a check of its script), so the second acts at
// the exact moment the first is in the middle of an operation; their locks are the real ones
// and conflict as two processes' would.
#include <gtest/gtest.h>

#include "data/club_locks.h"
#include "data/course_list.h"
#include "data/golfer_file.h"
#include "harness/club.h"
#include "harness/faulty_files.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "platform/posix_filesystem.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

struct Club {
  explicit Club(const std::vector<GolferRecord>& golfers) {
    WriteDefaultSettings(dir);
    WriteGolfers(dir, golfers);
    for (const char* name : {"MARDEK", "PELWIN", "SIVREL"}) MakeExecutable(dir, name);
  }
  TempDir dir;
};

GolferRecord Marked(GolferRecord r) {
  r.deleteMark = '*';
  return r;
}

const GolferRecord kAce = MakeGolfer("ACE", "Palmer", "Arnold", 1);
const GolferRecord kBob = MakeGolfer("BOB", "Hope", "Bob", 2);
const GolferRecord kCid = MakeGolfer("CID", "Cyd", "Charisse", 3);

bool Shows(const Program& p, std::string_view text) {
  return p.Dump().find(text) != std::string::npos;
}

// Runs a program of the suite over the club from its start until its script is used up.
void RunOffice(const Club& club, const std::function<void(HeadlessMachine&, Program&)>& script) {
  Program office(kMardek, club.dir);
  script(office.machine, office);
  office.Run(ManagerMainMenu);
  EXPECT_TRUE(office.exhausted) << office.Dump();
}

constexpr std::string_view kInUse = "That record is in use at another terminal !";

// A golfer in the middle of a change at the kiosk (its score entry) is refused to the office's
// change and mark; after the kiosk's save the office reads the record as the kiosk left it.
TEST(TwoTerminals, ARecordBeingChangedIsRefusedElsewhereUntilItIsSaved) {
  Club club({kAce, kBob});
  Program kiosk(kPelwin, club.dir);
  std::string changeRefused, afterRefusal, markRefused;
  GolferRecord readAfter;
  kiosk.machine.Type("RC").Type("ACE").Enter().Then([&] {
    RunOffice(club, [&](HeadlessMachine& keys, Program& office) {
      keys.Type("CC").Type("ACE").Enter().Idle(1).Then([&] { changeRefused = office.Row(18); });
      keys.Type(" ").Idle(1).Then([&] { afterRefusal = office.Row(7); });
    });
    RunOffice(club, [&](HeadlessMachine& keys, Program& office) {
      keys.Type("CV").Type("ACE").Enter().Type("M").Idle(0.5).Then(
          [&] { markRefused = office.Row(18); });
    });
  });
  kiosk.machine.Type("A").Enter().Type("90").Enter().Type("70").Enter().Type("N");
  kiosk.machine.Enter().Type("S").Idle(1).Then([&] {
    RunOffice(club, [&](HeadlessMachine& keys, Program& office) {
      keys.Type("CC").Type("ACE").Enter().Then([&] { readAfter = office.module.recordBuffer; });
    });
  });
  kiosk.Run(PlayerMainMenu);
  EXPECT_NE(changeRefused.find(kInUse), std::string::npos) << changeRefused;
  EXPECT_NE(afterRefusal.find("Please Enter User Password"), std::string::npos)
      << "back at the password, as after one not found";
  EXPECT_NE(markRefused.find(kInUse), std::string::npos) << markRefused;
  std::vector<GolferRecord> file = ReadGolfers(club.dir);
  ASSERT_EQ(file.size(), 2U);
  EXPECT_EQ(file[0].totalScores, 1) << "the kiosk's score is saved";
  EXPECT_EQ(file[0].scores[1], 90);
  EXPECT_EQ(file[0].deleteMark, ' ') << "the refused mark wrote nothing";
  EXPECT_EQ(readAfter.totalScores, 1) << "the office reads the record as the kiosk saved it";
}

// Adds at two terminals: a golfer added in the office logs in at the kiosk at once; a password
// the office takes while the kiosk registers the same one is refused at the kiosk's save; and
// every added golfer lands at a record of its own.
TEST(TwoTerminals, AddsAtBothTerminalsLandOnceEachAndAPasswordIsTakenOnce) {
  Club club({kAce});
  Program kiosk(kPelwin, club.dir);
  bool found = false;
  std::string refused;
  auto officeAdds = [&](std::string password, std::string last) {
    RunOffice(club, [=](HeadlessMachine& keys, Program&) {
      keys.Type("CAA").Type(password).Enter().Type(last).Enter().Type("X").Enter();
      keys.Type("Y").Idle(1).Type(" ");
    });
  };
  kiosk.machine.Then([&] { officeAdds("NEW", "Newman"); });
  kiosk.machine.Type("RV").Type("NEW").Enter().Then([&] { found = Shows(kiosk, "NEWMAN"); });
  kiosk.machine.Esc().Esc();  // the players menu, then the main menu afresh
  kiosk.machine.Type("NA").Type("TWIN").Enter().Type("Twin").Enter().Type("Tom").Enter();
  kiosk.machine.Then([&] { officeAdds("TWIN", "Office"); });
  kiosk.machine.Type("Y").Idle(1.5).Then([&] { refused = kiosk.Row(18); });
  kiosk.machine.Type(" ").Idle(1).Type("A").Type("SOLO").Enter().Type("Solo").Enter();
  kiosk.machine.Type("Sam").Enter().Type("Y").Idle(1).Type(" ");
  kiosk.Run(PlayerMainMenu);
  EXPECT_TRUE(found) << "the office's golfer was not found at the kiosk";
  EXPECT_NE(refused.find("You MUST enter a proper password !"), std::string::npos) << refused;
  std::vector<std::string> passwords;
  for (const GolferRecord& g : ReadGolfers(club.dir))
    passwords.push_back(LowerPassword(g.password));
  EXPECT_EQ(passwords, (std::vector<std::string>{"ACE", "NEW", "TWIN", "SOLO"}));
  EXPECT_EQ(ReadGolfers(club.dir)[2].lastName.Trimmed(), "OFFICE");
}

// A purge in the office while the kiosk waits at its main menu: the kiosk then finds its golfers
// in the new golfer file and saves into it, with no error 53.
TEST(TwoTerminals, AfterAPurgeElsewhereTheKioskGoesOnWithTheNewGolferFile) {
  Club club({kAce, Marked(kBob), kCid});
  Program kiosk(kPelwin, club.dir);
  bool errorShown = false;
  kiosk.machine.Then([&] {
    RunOffice(club, [](HeadlessMachine& keys, Program&) { keys.Type("CDD").Idle(30).Type(" "); });
  });
  kiosk.machine.Type("RC").Type("CID").Enter().Type("A").Enter().Type("80").Enter();
  kiosk.machine.Type("70").Enter().Type("N").Enter().Type("S").Idle(2).Then(
      [&] { errorShown = Shows(kiosk, "error #"); });
  kiosk.Run(PlayerMainMenu);
  EXPECT_FALSE(errorShown) << kiosk.Dump();
  std::vector<GolferRecord> file = ReadGolfers(club.dir);
  ASSERT_EQ(file.size(), 2U);
  EXPECT_EQ(LowerPassword(file[1].password), "CID");
  EXPECT_EQ(file[1].scores[1], 80) << "saved into the new golfer file";
  ASSERT_EQ(ReadGolfers(club.dir, "ITEM.099").size(), 1U);
}

// A program that starts while another commits a purge waits for it, and never takes the purge's
// work file for the leftover of one cut off.
TEST(TwoTerminals, AStartWaitsForAPurgeUnderWayInsteadOfRollingItBack) {
  Club club({kAce, Marked(kBob), kCid});
  Program office(kMardek, club.dir);
  bool waited = false;
  bool workFileKept = false;
  ProgramOutcome kioskEnd;
  office.machine.Type("CDD").Idle(1.5).Then([&] {
    Program kiosk(kPelwin, club.dir);
    kiosk.machine.Idle(2).Then([&] {
      waited = Shows(kiosk, "W A I T I N G");
      workFileKept = club.dir.Exists("ITEM.010");
    });
    kiosk.machine.Esc();
    kioskEnd = kiosk.Run(PlayerMainMenu);
  });
  office.machine.Idle(30).Type(" ");
  office.Run(ManagerMainMenu);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(workFileKept);
  EXPECT_EQ(kioskEnd.status, 75);
  EXPECT_EQ(ReadGolfers(club.dir).size(), 2U) << "the purge was completed";
  EXPECT_FALSE(club.dir.Exists("ITEM.010"));
}

// A course that the course module adds while the kiosk waits at its menu is in the picker of
// the kiosk's next score entry.
TEST(TwoTerminals, ACourseAddedElsewhereIsInTheNextPicker) {
  Club club({kAce});
  Program kiosk(kPelwin, club.dir);
  bool picked = false;
  kiosk.machine.Type("R").Then([&] {
    // As TALBEN writes it: the whole file, as a whole-file operation.
    PosixFileSystem files(club.dir.Path());
    ClubLocks locks(files);
    ASSERT_TRUE(locks.TryStartWholeFile());
    CourseList list = CourseList::Read(files);
    ASSERT_EQ(list.Add(NewCourse("DUN", "Dunholt Golf Club", {0, 70, 71, 72, 0, 0, 0})),
              CourseRefusal::kNone);
    list.Write(files);
    locks.EndWholeFile();
  });
  kiosk.machine.Type("C").Type("ACE").Enter().Type("A").Enter().Type("90").Enter();
  kiosk.machine.Enter().Then([&] { picked = Shows(kiosk, "Dunholt Golf Club"); });
  kiosk.Run(PlayerMainMenu);
  EXPECT_TRUE(picked) << kiosk.Dump();
}

// Each change is counted before it reaches the golfer file, so that a program killed at any
// point of its save never leaves the others with an index that no longer fits the file (one
// killed between the count and the write only makes them read it again for nothing): at the
// first touch of ITEM.001 the count is already what it is after the operation.
TEST(TwoTerminals, EveryChangeIsCountedBeforeItReachesTheGolferFile) {
  struct Case {
    const char* what;
    const Profile& profile;
    MainMenu menu;
    std::function<void(HeadlessMachine&)> keys;
    ClubCounters after;
  };
  const Case cases[] = {
      {"the kiosk's score entry",
       kPelwin,
       PlayerMainMenu,
       [](HeadlessMachine& k) {
         k.Type("RC").Type("ACE").Enter().Type("A").Enter().Type("90").Enter().Type("70");
         k.Enter().Type("N").Enter().Type("S").Idle(1);
       },
       {1, 0}},
      {"the office's add",
       kMardek,
       ManagerMainMenu,
       [](HeadlessMachine& k) {
         k.Type("CAA").Type("NEW").Enter().Type("Newman").Enter().Type("X").Enter();
         k.Type("Y").Idle(1).Type(" ");
       },
       {1, 0}},
      {"the office's purge",
       kMardek,
       ManagerMainMenu,
       [](HeadlessMachine& k) { k.Type("CDD").Idle(30).Type(" "); },
       {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Club club({kAce, Marked(kBob)});
    Program p(c.profile, club.dir);
    PosixFileSystem otherFiles(club.dir.Path());
    ClubLocks other(otherFiles);
    std::optional<ClubCounters> atFirstTouch;
    HookedFileSystem watched(p.machine.Posix(), [&](const FileOp& op) {
      const bool changes = op.kind == FileOpKind::kWrite || op.kind == FileOpKind::kRename ||
                           op.kind == FileOpKind::kReplace || op.kind == FileOpKind::kRemove;
      if (changes && !atFirstTouch && (op.name == "ITEM.001" || op.to == "ITEM.001")) {
        atFirstTouch = other.Read();
      }
    });
    p.machine.SetFileSystem(&watched);
    c.keys(p.machine);
    p.Run(c.menu);
    ASSERT_TRUE(atFirstTouch.has_value()) << "ITEM.001 was not changed: " << p.Dump();
    EXPECT_EQ(*atFirstTouch, c.after) << "the others could have missed the change";
    EXPECT_EQ(other.Read(), c.after) << "counted once";
  }
}

// A purge killed after its commit, before it deleted the old golfer file: the kiosk, waiting at
// its main menu meanwhile, goes on with the new golfer file the purge put in place (no error
// 53), and its next main menu deletes the old one.
TEST(TwoTerminals, APurgeKilledAfterItsCommitLeavesTheKioskWithTheNewGolferFile) {
  Club club({kAce, Marked(kBob), kCid});
  Program kiosk(kPelwin, club.dir);
  kiosk.machine.Then([&] {
    PosixFileSystem files(club.dir.Path());
    ClubLocks purge(files);  // its process ends with the purge's renames done
    ASSERT_TRUE(purge.TryStartWholeFile());
    WriteGolfers(club.dir, {kAce, kCid}, "ITEM.010");
    files.Rename("ITEM.001", "ITEM.050");
    files.Rename("ITEM.010", "ITEM.001");
  });
  kiosk.machine.Type("RC").Type("CID").Enter().Type("A").Enter().Type("80").Enter();
  kiosk.machine.Type("70").Enter().Type("N").Enter().Type("S").Idle(2).Esc().Idle(1);
  kiosk.Run(PlayerMainMenu);
  EXPECT_EQ(kiosk.Dump().find("error #"), std::string::npos) << kiosk.Dump();
  std::vector<GolferRecord> file = ReadGolfers(club.dir);
  ASSERT_EQ(file.size(), 2U);
  EXPECT_EQ(file[1].scores[1], 80) << "saved into the new golfer file";
  EXPECT_FALSE(club.dir.Exists("ITEM.050")) << "the next main menu finished the purge";
}

}  // namespace
}  // namespace bravello::test
