// The purge: marked records out to ITEM.099, the rest into a new golfer file in password order.
#include <gtest/gtest.h>

#include <csignal>

#include "frame/courses.h"
#include "manager_fixture.h"

namespace bravello::test {
namespace {

// What the purge screen shows once it waits for its last key.
struct PurgeScreen {
  std::string nowContains;  // row 12
  std::string putting;      // row 17
  std::string sorting;      // row 8
  std::string indexed;      // row 19
  std::string pressAnyKey;  // row 14
  Cell pressCell;           // its P
};

// Runs one purge (D at the warning) and captures its last screen.
PurgeScreen RunOnePurge(Program& p) {
  // Needs the club to be made and the program to begin at its main menu. The lambda fills s by
  // reference while p.Run is going on, so s holds nothing before that. It reads the screen ahead
  // of the last key because that key leads back to the main menu.
  PurgeScreen s;
  ToPurgeWarning(p.machine);
  // Each record takes about a second to check and a marked one about a second more, so 60 seconds
  // outlast these small clubs.
  p.machine.Press(Key('d')).Idle(60).Then([&] {
    s.nowContains = p.Text(12, 14, 40);
    s.putting = p.Text(17, 22, 38);
    s.sorting = p.Text(8, 17, 47);
    s.indexed = p.Text(19, 18, 45);
    s.pressAnyKey = p.Text(14, 39, 29);
    // The text above begins with a blank in column 39, so the P is in column 40.
    s.pressCell = p.At(14, 40);
  });
  p.machine.Press(Key(' '));
  p.Run(PurgeMenu);
  return s;
}

// From C, A, B* the purge takes B out and leaves A and C, sorted by password: A becomes record 1
// and C record 2. B is added behind Z, which was already in ITEM.099.
TEST(Purge, MarkedRecordGoesToTheEndOfTheRemovedFileAndTheRestAreRenumbered) {
  Program p(kMardek);
  GolferRecord a = Golfer("A"), b = Golfer("B", true), c = Golfer("C"), z = Golfer("Z", true);
  MakeClub(p.dir, {c, a, b});
  p.dir.Write("ITEM.099", Bytes({z}));  // left by an earlier purge
  PurgeScreen s = RunOnePurge(p);
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({a, c}));
  EXPECT_EQ(p.dir.Read("ITEM.099"), Bytes({z, b}));
  EXPECT_FALSE(p.dir.Exists("ITEM.010"));
  EXPECT_FALSE(p.dir.Exists("ITEM.050"));
  EXPECT_EQ(s.nowContains, "  ITEM.001 now contains  2 record(s)    ");
  EXPECT_EQ(s.putting, "   Putting  1 record(s) in ITEM.099   ");
  EXPECT_EQ(s.sorting, " Sorting by Password and building the index... ");
  EXPECT_EQ(s.indexed, "   2 records have been sorted and indexed.   ");
  EXPECT_EQ(s.pressAnyKey, " Press any key to continue ! ");
  EXPECT_EQ(s.pressCell, (Cell{'P', 14, 5, true}));
  // Counts what this purge removed: ITEM.099 now holds two records, but Z was there before.
  EXPECT_EQ(p.module.removedCount, 1);
  EXPECT_EQ(p.module.recordCount, 2);
  EXPECT_TRUE(p.exhausted) << p.exhaustedWhy;
}

TEST(Purge, NoneMarkedRewritesInPasswordOrderAndKeepsTheRemovedCount) {
  Program p(kMardek);
  GolferRecord a = Golfer("A"), b = Golfer("B"), c = Golfer("C"), z = Golfer("Z", true);
  MakeClub(p.dir, {c, b, a});
  p.dir.Write("ITEM.099", Bytes({z}));
  // Neither 0 nor the one record in ITEM.099, so both a reset and a recount of that file would be
  // noticed.
  p.module.removedCount = 5;
  PurgeScreen s = RunOnePurge(p);
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({a, b, c}));
  EXPECT_EQ(p.dir.Read("ITEM.099"), Bytes({z}));
  EXPECT_EQ(s.nowContains, "  ITEM.001 now contains  3 record(s)    ");
  EXPECT_EQ(s.putting.find("Putting"), std::string::npos);
  EXPECT_EQ(p.module.removedCount, 5);
}

// Both purges run in one program, as the count lives in the module. The first removes three
// records and leaves D; the second checks D alone, and ITEM.099 must not receive the three again.
TEST(Purge, ASecondPurgeThatRemovesNoneLeavesTheCountOfTheFirst) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A", true), Golfer("B", true), Golfer("C", true), Golfer("D")});
  std::string putting;
  std::int16_t afterFirst = 0;
  ToPurgeWarning(p.machine);
  p.machine.Press(Key('D')).Idle(60).Then([&] {
    putting = p.Text(17, 22, 38);
    // Taken between the purges; the value after Run could not tell which of them had set it.
    afterFirst = p.module.removedCount;
  });
  p.machine.Press(Key(' '));
  ToPurgeWarning(p.machine);
  p.machine.Press(Key('D')).Idle(60).Press(Key(' '));
  p.Run(PurgeMenu);
  EXPECT_EQ(putting, "   Putting  3 record(s) in ITEM.099   ");
  EXPECT_EQ(afterFirst, 3);
  EXPECT_EQ(p.module.removedCount, 3);
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({Golfer("D")}));
  EXPECT_EQ(p.dir.Read("ITEM.099"),
            Bytes({Golfer("A", true), Golfer("B", true), Golfer("C", true)}));
}

TEST(Purge, AnEmptyGolferFileIsReplacedByAnEmptyOneWithNoProgressBox) {
  Program p(kMardek);
  MakeClub(p.dir, {});
  PurgeScreen s = RunOnePurge(p);
  // Checked apart from the contents, so that an empty golfer file is told from a missing one.
  EXPECT_TRUE(p.dir.Exists("ITEM.001"));
  EXPECT_EQ(p.dir.Read("ITEM.001"), "");
  EXPECT_EQ(s.nowContains, "  ITEM.001 now contains  0 record(s)    ");
  EXPECT_EQ(s.sorting.find("Sorting"), std::string::npos);
  EXPECT_EQ(s.indexed.find("sorted"), std::string::npos);
}

TEST(Purge, EscOrQAtTheWarningChangesNothingAndOtherKeysAreIgnored) {
  for (char leave : {'\x1b', 'q'}) {
    Program p(kMardek);
    MakeClub(p.dir, {Golfer("B", true), Golfer("A")});
    std::string before = p.dir.Read("ITEM.001");
    std::string warning;
    // Starts as true, and the counter below as 0, so that the checks fail if the script never gets
    // past the leaving key.
    bool workFile = true;
    int warnings = 0;
    ToPurgeWarning(p.machine);
    p.machine.Then([&] { warning = p.Text(9, 16, 29); });
    // X and PgDn bring up no message box that would swallow a key, so the leaving key still
    // reaches the warning.
    p.machine.Press(Key('X')).Ext(scan::kPgDn).Press(Key(leave)).Then([&] {
      workFile = p.dir.Exists("ITEM.010");
      ++warnings;
    });
    p.Run(PurgeMenu);
    EXPECT_EQ(warning, "\xdd <><>  W A R N I N G  <><> \xde");
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(workFile);
    EXPECT_EQ(p.dir.Read("ITEM.001"), before);
    EXPECT_EQ(p.module.removedCount, 0);
  }
}

TEST(Purge, TheWarningAndTheCheckingBoxSayWhatHappens) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A"), Golfer("B", true)});
  std::vector<std::string> rows;
  std::string checking;
  ToPurgeWarning(p.machine);
  p.machine.Then([&] {
    for (int r = 10; r <= 13; ++r) rows.push_back(p.Text(r, 16, 46));
  });
  // A is checked in the first second and B in the next, so at 1.5 s the box shows record 2. A is
  // not marked and adds no pause. The script ends here, in the middle of the loop.
  p.machine.Press(Key('D')).Idle(1.5).Then([&] { checking = p.Text(14, 19, 31); });
  p.Run(PurgeMenu);
  // The warning speaks of GOLF.DAT and OLD.DAT; on disk the records are in ITEM.001 and ITEM.099.
  EXPECT_EQ(rows, (std::vector<std::string>{"   This procedure searches the GOLF.DAT file  ",
                                            " removing all records marked for deletion.    ",
                                            "   These removed records are then added to a  ",
                                            " sequential file named OLD.DAT.               "}));
  EXPECT_EQ(checking, "  Checking Record Number:  2   ");
}

// F10 comes at 3.5 s, when B has been announced as put in ITEM.099 and C is being checked. Even so
// ITEM.099 is still empty and the count still 0: neither changes before the loop is through.
TEST(Purge, FTenDuringTheCheckingLoopLeavesEveryFileAsItWasAndTheNextPurgeWorks) {
  Program p(kMardek);
  GolferRecord a = Golfer("A"), b = Golfer("B", true), c = Golfer("C");
  MakeClub(p.dir, {c, a, b});
  p.dir.Write("ITEM.099", "");
  std::string before = p.dir.Read("ITEM.001");
  std::string golfersAfterF10, removedAfterF10, putting;
  // This value and the -1 below are ones the checks reject, so a sampling step that never ran
  // cannot pass.
  bool workFileAfterF10 = true;
  std::int16_t countAfterF10 = -1;
  ToPurgeWarning(p.machine);
  // A at 0-1 s, B at 1-2 s and its "Putting" box at 2-3 s, C from 3 s.
  p.machine.Press(Key('D')).Idle(3.5).Then([&] { putting = p.Text(17, 22, 38); });
  p.machine.Ext(scan::kF10);
  // Back at the main menu: the loading has dropped the work file.
  ToPurgeWarning(p.machine);
  // Sampled at the second warning, before D starts the purge that does change the files.
  p.machine.Then([&] {
    golfersAfterF10 = p.dir.Read("ITEM.001");
    removedAfterF10 = p.dir.Read("ITEM.099");
    workFileAfterF10 = p.dir.Exists("ITEM.010");
    countAfterF10 = p.module.removedCount;
  });
  p.machine.Press(Key('D')).Idle(60).Press(Key(' '));
  p.Run(PurgeMenu);
  EXPECT_EQ(putting, "   Putting  1 record(s) in ITEM.099   ");
  EXPECT_EQ(golfersAfterF10, before);
  EXPECT_EQ(removedAfterF10, "");
  EXPECT_FALSE(workFileAfterF10);
  EXPECT_EQ(countAfterF10, 0);
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({a, c}));
  EXPECT_EQ(p.dir.Read("ITEM.099"), Bytes({b}));
  EXPECT_EQ(p.module.removedCount, 1);
}

// SIGTERM and SIGHUP take effect at the loop's next wait: the program ends with its files
// closed and the club as clean as it found it, with no work file for the next start to drop.
TEST(Purge, AProgramAskedToEndInTheCheckingLoopLeavesNoWorkFile) {
  // The loop goes by password, not by file order: A from 0 to 1 s, B from 1 to 2 s, B's "Putting"
  // box from 2 to 3 s. The three times fall in the middle of these steps.
  const struct {
    int signo;
    double after;  // seconds after D
    const char* where;
  } cases[] = {
      {SIGTERM, 0.5, "checking A"}, {SIGHUP, 1.5, "checking B"}, {SIGTERM, 2.5, "putting B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Program p(kMardek);
    MakeClub(p.dir, {Golfer("C"), Golfer("A"), Golfer("B", true)});
    p.dir.Write("ITEM.099", "");
    const std::string before = p.dir.Read("ITEM.001");
    ToPurgeWarning(p.machine);
    // Thrown from the script in place of a real signal, so the test process itself receives none.
    p.machine.Press(Key('D')).Idle(c.after).Then([&] { throw TerminateSignal{c.signo}; });
    ProgramOutcome outcome = p.Run(PurgeMenu);
    // The shell's convention for a program ended by a signal: 143 for SIGTERM (15), 129 for SIGHUP
    // (1).
    EXPECT_EQ(outcome.status, 128 + c.signo);
    EXPECT_EQ(p.dir.Read("ITEM.001"), before);
    EXPECT_EQ(p.dir.Read("ITEM.099"), "");
    // No second start comes before these checks, so the ending itself must have removed the work
    // files.
    EXPECT_FALSE(p.dir.Exists("ITEM.010"));
    EXPECT_FALSE(p.dir.Exists("ITEM.099.new"));
  }
}

TEST(Purge, ALeftoverOldGolferFileStopsThePurgeBeforeAnythingIsWritten) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A"), Golfer("B", true)});
  std::string before = p.dir.Read("ITEM.001");
  std::string error;
  ToPurgeWarning(p.machine);
  // Appears while the purge runs, after the loading has looked for leftovers.
  p.machine.Then([&] { p.dir.Write("ITEM.050", "x"); });
  p.machine.Press(Key('D')).Idle(60).Then([&] { error = p.Text(10, 14, 53); });
  p.machine.Press(Key(' '));
  p.Run(PurgeMenu);
  // Error 58 is the answer to a file that exists already. It comes before B reaches ITEM.099 and
  // before the count changes.
  EXPECT_NE(error.find("error #:  58"), std::string::npos) << error;
  EXPECT_EQ(p.dir.Read("ITEM.001"), before);
  EXPECT_EQ(p.dir.Read("ITEM.099"), "");
  EXPECT_EQ(p.module.removedCount, 0);
}

TEST(Purge, TheCourseFileStaysOpenSoThatAScoreEntryCanLookACourseUp) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A"), Golfer("B", true)});
  WriteCourses(p.dir, {MakeCourse("DUN", "Dunholt Links", {70.1F, 71, 72, 73, 74, 75})});
  bool open = false, found = false;
  CourseRecord course;
  ToPurgeWarning(p.machine);
  // The script stops at the purge's last screen, without the key that leads to the main menu:
  // loading there opens the files afresh and would hide a course file that the purge had closed.
  p.machine.Press(Key('D')).Idle(60).Then([&] {
    open = p.module.courseFile != nullptr;
    found = LookUpCourse(p.module, "DUN", course);
  });
  p.Run(PurgeMenu);
  EXPECT_TRUE(open);
  EXPECT_TRUE(found);
  // Slot 1 holds the first of the six ratings. The F matters: 70.1 as a double differs from the
  // stored float, and the comparison would fail.
  EXPECT_EQ(course.courseRatings[1], 70.1F);
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({Golfer("A")}));
}

}  // namespace
}  // namespace bravello::test
