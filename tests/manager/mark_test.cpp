// Marking records for deletion from browse and from the manager's view.
#include <gtest/gtest.h>

#include "manager_fixture.h"

namespace bravello::test {
namespace {

// The note box after M or U (row 19, columns 19-61).
std::string Note(const Program& p) { return p.Text(19, 19, 43); }

// The file holds JO first, but browsing goes by password and opens at AL, so PgDn is needed to
// reach JO. One command is typed in lower case and the other in upper case, and both act.
TEST(MarkRecord, FromBrowseMarksThenUnmarksTheShownRecordOnly) {
  Program p(kMardek);
  GolferRecord al = Golfer("AL"), jo = Golfer("JO");
  MakeClub(p.dir, {jo, al});
  std::string afterMark, afterUnmark, markNote, unmarkNote, noteTitle;
  // Password order: AL first, JO second (record 1 of the file).
  p.machine.Press(Key('C')).Press(Key('B')).Ext(scan::kPgDn).Press(Key('m')).Then([&] {
    // The file is read between the two keys because U puts the blank back: after Run it would
    // equal the starting file whether or not M had written anything.
    afterMark = p.dir.Read("ITEM.001");
    markNote = Note(p);
    noteTitle = p.Text(18, 20, 9);
  });
  p.machine.Press(Key('U')).Then([&] {
    afterUnmark = p.dir.Read("ITEM.001");
    unmarkNote = Note(p);
  });
  p.Run(ManagerMainMenu);
  GolferRecord marked = jo;
  marked.deleteMark = '*';
  EXPECT_EQ(afterMark, Bytes({marked, al}));
  EXPECT_EQ(afterUnmark, Bytes({jo, al}));
  EXPECT_EQ(noteTitle, "\xdd Note: \xde");
  // Both notes are padded to the box's 43 columns, so each covers the whole of the one before it.
  EXPECT_EQ(markNote, "   Record is now  MARKED  for deletion !   ");
  EXPECT_EQ(unmarkNote, " Record is now  UNMARKED  from deletion !  ");
  // Browsing goes on at the same record.
  EXPECT_EQ(p.Text(6, 8, 16), " Password   : JO");
}

// M sets the mark and does not toggle it: a toggle would turn JO's star into a blank and change
// the file.
TEST(MarkRecord, MarkingAMarkedRecordWritesItUnchangedWithTheSameNote) {
  Program p(kMardek);
  GolferRecord jo = Golfer("JO", true);
  MakeClub(p.dir, {jo});
  std::string note;
  p.machine.Press(Key('C')).Press(Key('B')).Press(Key('M')).Then([&] { note = Note(p); });
  p.Run(ManagerMainMenu);
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({jo}));
  EXPECT_EQ(note, "   Record is now  MARKED  for deletion !   ");
}

TEST(ViewForMarking, MarksGolferAfterGolferUntilAnEmptyPassword) {
  Program p(kMardek);
  GolferRecord al = Golfer("AL"), jo = Golfer("JO", true);
  MakeClub(p.dir, {al, jo});
  std::string bar, title, prompt, message;
  p.machine.Press(Key('C')).Press(Key('v')).Then([&] {
    title = p.Text(2, 14, 53);
    bar = p.Text(3, 3, 12);
    prompt = p.Text(7, 8, 28);
  });
  // The typed "al" finds AL, and after M the password prompt is back, so the next line can type JO
  // at once.
  p.machine.Type("al").Enter().Press(Key('M'));
  p.machine.Type("JO").Enter().Press(Key('u'));
  // An empty password ends the round of golfers. Its message takes one key, and then the main menu
  // is up, not the manager's menu.
  p.machine.Enter().Then([&] { message = MessageLine(p); }).Press(Key(' '));
  p.Run(ManagerMainMenu);
  EXPECT_NE(title.find("V I E W   G O L F   R E C O R D S"), std::string::npos) << title;
  EXPECT_EQ(bar, "Mark  Unmark");
  EXPECT_EQ(prompt, " Please Enter User Password ");
  EXPECT_EQ(message, "You MUST enter a proper password !");
  GolferRecord alMarked = al, joUnmarked = jo;
  alMarked.deleteMark = '*';
  joUnmarked.deleteMark = ' ';
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({alMarked, joUnmarked}));
  EXPECT_NE(p.Text(2, 14, 53).find("M A I N   M E N U"), std::string::npos);
}

TEST(ViewForMarking, UnknownPasswordAsksAgainAndAnotherKeyShowsTheSameRecord) {
  Program p(kMardek);
  GolferRecord al = Golfer("AL");
  MakeClub(p.dir, {al});
  std::string notFound, improper, shownAfter;
  p.machine.Press(Key('C')).Press(Key('V')).Type("ZZ").Enter();
  p.machine.Then([&] { notFound = MessageLine(p); }).Press(Key(' '));
  // Keys typed during a message box wait behind it: the check waits for them to be read.
  p.machine.Type("AL").Enter().Press(Key('X')).Idle(1).Then([&] { improper = MessageLine(p); });
  // The space closes the message, and AL's record is back without a password being asked. The wait
  // lets it be drawn before row 6 is read; q then leaves for the main menu.
  p.machine.Press(Key(' ')).Idle(1).Then([&] { shownAfter = p.Text(6, 8, 16); }).Press(Key('q'));
  p.Run(ManagerMainMenu);
  EXPECT_EQ(notFound, "Your  PASSWORD  was not found !  Try again !");
  EXPECT_EQ(improper, "You have made an improper selection !");
  EXPECT_EQ(shownAfter, " Password   : AL");
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({al}));
  EXPECT_NE(p.Text(2, 14, 53).find("M A I N   M E N U"), std::string::npos);
}

TEST(MarkRecord, AMarkedRecordIsPurgedAndAnUnmarkedOneStays) {
  Program p(kMardek);
  GolferRecord al = Golfer("AL"), jo = Golfer("JO");
  MakeClub(p.dir, {al, jo});
  // After M the prompt asks for the next golfer. The empty Enter and the space lead out to the
  // main menu, where ToPurgeWarning has to begin.
  p.machine.Press(Key('C')).Press(Key('V')).Type("JO").Enter().Press(Key('M')).Enter();
  p.machine.Press(Key(' '));
  ToPurgeWarning(p.machine);
  p.machine.Press(Key('D')).Idle(60).Press(Key(' '));
  p.Run(ManagerMainMenu);
  GolferRecord joMarked = jo;
  // The star stays on the record when it moves to ITEM.099.
  joMarked.deleteMark = '*';
  EXPECT_EQ(p.dir.Read("ITEM.001"), Bytes({al}));
  EXPECT_EQ(p.dir.Read("ITEM.099"), Bytes({joMarked}));
}

}  // namespace
}  // namespace bravello::test
