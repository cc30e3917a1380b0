/*
 * Drives ChangeGolfer on a file of two golfers and checks what reaches the file. A password picks
 * the record; then a letter and Enter choose a field, and the selection prompt comes back after
 * each change. A bare Enter there leads to the save step, where S writes the record and Esc leaves
 * the file as it was. Edits therefore show on the screen before they are stored, and the tests
 * look at both places.
 */
#include "records/change_golfer.h"

#include <gtest/gtest.h>

#include "frame/golfers.h"
#include "records/records_club.h"

namespace bravello::test {
namespace {

// One round is already stored, so that an added score has something to push down. The handicap
// fits it: 80 - 70 = 10, times 0.96 is 9.6.
GolferRecord Abc() {
  GolferRecord r = MakeGolfer("ABC", "SMITH", "JOHN", 1);
  r.totalScores = 1;
  r.scores[1] = 80;
  r.ratings[1] = 70.0F;
  r.handicap = 9.6F;
  return r;
}
// The second golfer supplies a password already in use and shows that a save leaves the
// neighbouring record alone.
GolferRecord Xyz() { return MakeGolfer("XYZ", "YOUNG", "ZOE", 2); }

struct Change {
  explicit Change(const Profile& program = kMardek) : c(program) {
    // The golfers must be on disk before Run, which builds the index from the file on entering the
    // menu.
    WriteGolfers(c.p.dir, {Abc(), Xyz()});
  }
  // The after callback sees the module as ChangeGolfer left it, and runs only if the operation
  // returns. Calling an empty std::function would throw, hence the test.
  void Run(const std::function<void(Module&)>& after = {}) {
    c.Run([&](Module& m) {
      ChangeGolfer(m, m.recordBuffer);
      if (after) after(m);
    });
  }
  HeadlessMachine& keys() { return c.keys(); }
  void ExpectSelection() {
    keys().Then([this] { EXPECT_EQ(c.Text(14, 20, 37), " Select appropriate letter to change "); });
  }
  RecordsClub c;
};

TEST(ChangeGolferTest, PasswordInUseIsRefusedAndTheSaveKeepsTheRecordInHand) {
  Change t;
  bool message = false;
  t.keys().Type("abc\rP\r").Then([&] {
    EXPECT_EQ(t.c.Text(7, 9, 28), " Please Enter A New Password");
  });
  t.keys().Type("xyz\r").Then(
      [&] { message = ShowsMessage(t.c, " You MUST enter a proper password !"); });
  CloseMessage(t.keys());
  t.ExpectSelection();
  // The selection takes a word ended by Enter, while the save step acts on the single key S.
  t.keys().Type("L\rJONES\r\rS");
  std::string password;
  t.Run([&](Module& m) { password = m.currentPassword; });
  EXPECT_TRUE(message);
  EXPECT_EQ(password, "ABC");
  GolferRecord expected = Abc();
  expected.lastName.Set("JONES");
  EXPECT_EQ(ReadGolfers(t.c.p.dir), (std::vector<GolferRecord>{expected, Xyz()}));
}

TEST(ChangeGolferTest, NewPasswordSavedWorksAtTheSameRecordNumber) {
  Change t;
  t.keys().Type("ABC\rP\rNEW\r").Then([&] { EXPECT_EQ(t.c.Text(6, 8, 17), " Password   : NEW"); });
  t.keys().Type("\rs");
  // The start values are the failing ones, so the test cannot pass if the callback is never
  // reached.
  bool oldFound = true;
  int newRecord = 0;
  t.Run([&](Module& m) {
    GolferRecord r;
    oldFound = LookUpPassword(m, "ABC", r);
    if (LookUpPassword(m, "NEW", r))
      newRecord = m.index[static_cast<std::size_t>(m.foundPosition - 1)].recordNumber;
  });
  EXPECT_FALSE(oldFound);
  // The record is rewritten in its place: a new password moves the golfer in the index, not in the
  // file.
  EXPECT_EQ(newRecord, 1);
  GolferRecord expected = Abc();
  StorePassword(expected, "NEW");
  EXPECT_EQ(ReadGolfers(t.c.p.dir), (std::vector<GolferRecord>{expected, Xyz()}));
}

TEST(ChangeGolferTest, ScoresAddedThenEscAtTheSaveStepLeaveTheFileAsItWas) {
  for (const Profile* program : {&kMardek, &kPelwin}) {
    Change t(*program);
    const std::string before = t.c.GolferFile();
    const bool manager = program == &kMardek;
    // A opens score entry: 90 is the score, 70 the course rating, and n declines another round.
    t.keys().Type("ABC\rA\r90\r70\rn").Idle(3).Then([&] {
      // Score entry cleared the menu bar; the change dialog writes it again.
      EXPECT_EQ(t.c.Text(3, 3, manager ? 49 : 43),
                manager ? "Password  Last Name  First Name  Add Scores  Date"
                        : "Password  Last Name  First Name  Add Scores");
      // Columns 36 and 37 are the A and the first d of "Add Scores": the choice letter is white,
      // the rest light cyan.
      EXPECT_EQ(t.c.p.At(3, 36).fg, 15);
      EXPECT_EQ(t.c.p.At(3, 37).fg, 11);
      EXPECT_EQ(t.c.Text(20, 43, 21), "Total Scores are:  2 ");
      EXPECT_EQ(t.c.Text(14, 20, 37), " Select appropriate letter to change ");
    });
    t.keys().Type("\r").Then([&] { EXPECT_EQ(t.c.Text(3, 3, 11), "Save Record"); });
    // The x is ignored at the save step; Esc then drops the added round, although the screen
    // already counted 2.
    t.keys().Type("x").Esc();
    t.Run();
    EXPECT_TRUE(t.c.returned);
    EXPECT_EQ(t.c.GolferFile(), before);
  }
}

TEST(ChangeGolferTest, ScoresSavedReachTheFile) {
  Change t;
  t.keys().Type("ABC\rA\r90\r70\rn\rS");
  t.Run();
  GolferRecord saved = ReadGolfers(t.c.p.dir)[0];
  EXPECT_EQ(saved.totalScores, 2);
  // The newest round goes into slot 1 and the older 80 moves to slot 2.
  EXPECT_EQ(saved.scores[1], 90);
  EXPECT_EQ(saved.scores[2], 80);
  EXPECT_EQ(saved.lastScore, 90);
  EXPECT_EQ(saved.password, Abc().password);
}

TEST(ChangeGolferTest, ChoicesAreWholeUpperCasedWords) {
  struct Case {
    const Profile& program;
    const char* choice;
  };
  // "PL" is not cut to its first letter, and the blank in "p " counts as part of the word. D is
  // refused in the player's program, whose menu bar has no Date.
  const Case refused[] = {{kMardek, "PL"}, {kMardek, "Q"}, {kMardek, "p "}, {kPelwin, "D"}};
  for (const Case& k : refused) {
    Change t(k.program);
    bool message = false;
    t.keys().Type("ABC\r" + std::string(k.choice) + "\r").Then([&] {
      message = ShowsMessage(t.c, " Changes to this area are not allowed !");
    });
    CloseMessage(t.keys());
    t.ExpectSelection();
    t.keys().Type("\r").Esc();
    t.Run();
    EXPECT_TRUE(message) << k.choice;
    EXPECT_TRUE(t.c.returned);
  }
  // Lower-case p acts as P.
  Change t;
  t.keys().Type("ABC\rp\r").Then([&] {
    EXPECT_EQ(t.c.Text(7, 9, 28), " Please Enter A New Password");
  });
  t.keys().Type("NEW\r\rS");
  t.Run();
  // The record holds the password in the form RaisePassword gives, so the plain text cannot be
  // compared directly.
  EXPECT_EQ(ReadGolfers(t.c.p.dir)[0].password, FixedText<8>(RaisePassword("NEW")));
}

TEST(ChangeGolferTest, DateOfElevenCharactersIsRefusedAndAnEmptyOneIsToday) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Ten characters are the limit and their form is not checked: nine are padded with a blank,
  // letters keep their case, and a bare Enter stores the machine's date.
  for (const Case& k : {Case{"\r", "12-22-2026"}, Case{"first day\r", "first day "},
                        Case{"0102-2024X\r", "0102-2024X"}}) {
    Change t;
    bool error = false;
    t.keys().Type("ABC\rD\r01-02-20245\r").Then([&] {
      error = t.c.Row(17).find("Characters EXCEED") != std::string::npos;
    });
    t.keys().Type(" ").Then([&] { EXPECT_EQ(t.c.Text(14, 10, 22), " Please Enter New Date"); });
    t.keys().Type(k.typed);
    // Only the empty entry is filled in by the program, so only then is there a date to look for
    // in the box.
    if (std::string(k.typed) == "\r")
      t.keys().Then([&] { EXPECT_EQ(t.c.Text(14, 35, 10), "12-22-2026"); });
    t.keys().Type("\rS");
    t.Run();
    EXPECT_TRUE(error);
    EXPECT_EQ(ReadGolfers(t.c.p.dir)[0].startDate.Text(), k.stored);
  }
}

TEST(ChangeGolferTest, NamesAreTakenAndAnEmptyNameStartsOver) {
  Change t;
  t.keys().Type("ABC\rl\rjones\rf\rbob\r").Then([&] {
    EXPECT_EQ(t.c.Text(6, 54, 5), "JONES");
    EXPECT_EQ(t.c.Text(7, 54, 3), "BOB");
  });
  t.keys().Type("\rS");
  t.Run();
  GolferRecord expected = Abc();
  expected.lastName.Set("JONES");
  expected.firstName.Set("BOB");
  EXPECT_EQ(ReadGolfers(t.c.p.dir)[0], expected);

  // A second club is needed because the operation runs once per club.
  Change empty;
  bool message = false;
  empty.keys().Type("ABC\rF\r\r").Then([&] {
    message = ShowsMessage(empty.c, " You must enter the correct information !");
  });
  CloseMessage(empty.keys());
  empty.keys().Then([&] { EXPECT_EQ(empty.c.Text(7, 9, 27), " Please Enter User Password"); });
  // Starting over means asking for the password again; an empty one shows its own message and then
  // ends the operation.
  empty.keys().Type("\r");
  CloseMessage(empty.keys());
  empty.Run();
  EXPECT_TRUE(message);
  EXPECT_TRUE(empty.c.returned);
}

TEST(ChangeGolferTest, UnknownPasswordAsksAgainAndAnEmptyOneReturns) {
  Change t(kPelwin);
  bool notFound = false, empty = false;
  t.keys().Type("abd").Then([&] { EXPECT_EQ(t.c.Text(8, 9, 5), " *** "); });
  t.keys().Enter().Then(
      [&] { notFound = ShowsMessage(t.c, " Your  Password  was not found !  Try again !"); });
  CloseMessage(t.keys());
  t.keys().Then([&] { EXPECT_EQ(t.c.Text(7, 9, 24), " Please Enter A Password"); });
  t.keys().Enter().Then([&] { empty = ShowsMessage(t.c, " You MUST enter a proper password !"); });
  CloseMessage(t.keys());
  const std::string before = t.c.GolferFile();
  t.Run();
  EXPECT_TRUE(notFound);
  EXPECT_TRUE(empty);
  // Unlike in AddGolfer, an empty password returns normally here, without a second main-menu
  // entry.
  EXPECT_TRUE(t.c.returned);
  EXPECT_EQ(t.c.GolferFile(), before);
}

TEST(ChangeGolferTest, PlayersBoxesStandWhereTheirOwnTableSays) {
  Change t(kPelwin);
  const Program& p = t.c.p;
  auto corners = [&](int top, int left, int bottom, int right) {
    EXPECT_EQ(p.At(top, left).ch, 201) << top << "," << left;
    EXPECT_EQ(p.At(bottom, right).ch, 188) << bottom << "," << right;
  };
  t.keys().Type("ABC\r").Idle(1).Then([&] {
    // The note has a sixth row for its two red lines.
    corners(13, 15, 18, 61);
    EXPECT_EQ(t.c.Text(16, 22, 34), " Date, Card Number & Total Scores ");
    EXPECT_EQ(t.c.Text(17, 29, 21), " cannot be changed ! ");
    // Columns 23 and 30 are the first letters of the two lines, each after a leading blank; colour
    // 4 is red.
    EXPECT_EQ(p.At(16, 23).fg, 4);
    EXPECT_EQ(p.At(17, 30).fg, 4);
  });
  t.keys().Type("P\r").Then([&] {
    corners(6, 7, 9, 39);
    EXPECT_EQ(t.c.Text(7, 9, 28), " Please Enter A New Password");
  });
  // The new password is masked as well, one star for each letter typed.
  t.keys().Type("new").Then([&] { EXPECT_EQ(t.c.Text(8, 9, 4), " ***"); });
  t.keys().Type("\rL\r").Then([&] {
    corners(7, 6, 10, 38);
    EXPECT_EQ(t.c.Text(8, 7, 29), " Please Enter A New Last Name");
  });
  t.keys().Type("JONES\rF\r").Then([&] {
    corners(8, 28, 11, 62);
    EXPECT_EQ(t.c.Text(9, 30, 30), " Please Enter A New First Name");
  });
  t.keys().Type("BOB\r\rS");
  t.Run();
  // Three changes made in one session are stored by the single S; the scores, the card number and
  // the date must stay as they were.
  GolferRecord expected = Abc();
  StorePassword(expected, "NEW");
  expected.lastName.Set("JONES");
  expected.firstName.Set("BOB");
  EXPECT_EQ(ReadGolfers(t.c.p.dir)[0], expected);
}

}  // namespace
}  // namespace bravello::test
