// The real MARDEK in a pseudo-terminal: a manager's working session, and a purge cut off by
// SIGKILL.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

// BRAVELLO_PROGRAM_DIR must be defined by the build as a string literal, or this concatenation
// does not compile.
const std::string kMardek = std::string(BRAVELLO_PROGRAM_DIR) + "/MARDEK";
const std::string kPgDn = "\x1b[6~";

// The main menu, C, and the manager's menu's key.
void Choose(PtySession& s, char key) {
  // Each heading is awaited before the next key, so that no key lands on the screen before it. A
  // failed ASSERT leaves only this helper; the caller goes on and fails at its own next wait.
  ASSERT_TRUE(s.WaitForRow(2, "M A I N   M E N U")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
  s.Type(std::string(1, key));
}

// Starts from the main menu. It ends with the key that dismisses the last message, without waiting
// for a new screen; the next Choose does that.
void AddGolfer(PtySession& s, const std::string& password, const std::string& last,
               const std::string& first) {
  Choose(s, 'a');
  ASSERT_TRUE(s.WaitForRow(2, "A D D   N E W   R E C O R D S")) << s.Screen();
  s.Type("a");
  ASSERT_TRUE(s.WaitForRow(7, "Please Enter User Password")) << s.Screen();
  s.Type(password + "\r");
  ASSERT_TRUE(s.WaitForRow(8, "Please Enter User Last Name")) << s.Screen();
  s.Type(last + "\r");
  ASSERT_TRUE(s.WaitForRow(8, "Please Enter User First Name")) << s.Screen();
  s.Type(first + "\r");
  ASSERT_TRUE(s.WaitForRow(19, "accurate, true, and correct")) << s.Screen();
  s.Type("y");
  ASSERT_TRUE(s.WaitForRow(14, "Press any key to continue.")) << s.Screen();
  s.Type(" ");
}

// Stops at the question for another score and leaves it open, so the caller answers y for a
// further round or n to finish.
void EnterScore(PtySession& s, const std::string& score, const std::string& rating) {
  ASSERT_TRUE(s.WaitForRow(16, "Input adjusted score")) << s.Screen();
  s.Type(score + "\r");
  ASSERT_TRUE(s.WaitForRow(16, "View existing courses")) << s.Screen();
  s.Type(rating + "\r");
  ASSERT_TRUE(s.WaitForRow(13, "Enter another Score")) << s.Screen();
}

TEST(MardekEndToEnd, AddScoreBrowseMarkAndPurge) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kMardek, club.Path(), {});

  AddGolfer(s, "ace", "Palmer", "Arnold");
  AddGolfer(s, "bob", "Hope", "Bob");

  // Two rounds for ACE through the change dialog, saved.
  Choose(s, 'c');
  ASSERT_TRUE(s.WaitForRow(7, "Please Enter User Password")) << s.Screen();
  s.Type("ace\r");
  ASSERT_TRUE(s.WaitForRow(14, "Select appropriate letter to change")) << s.Screen();
  s.Type("a\r");
  EnterScore(s, "90", "70");
  s.Type("y");
  // 19.20 is 0.96 times the difference of 90 and 70.
  ASSERT_TRUE(s.WaitForRow(14, "Current Handicap is: 19.20")) << s.Screen();
  EnterScore(s, "85", "71.5");
  s.Type("n");
  // Row 14 shows the new handicap first and the dialog's prompt after it, so the two waits stand
  // in this order.
  ASSERT_TRUE(s.WaitForRow(14, "Current Handicap is: 13.44")) << s.Screen();
  ASSERT_TRUE(s.WaitForRow(14, "Select appropriate letter to change")) << s.Screen();
  s.Type("\r");
  ASSERT_TRUE(s.WaitForRow(3, "Save Record")) << s.Screen();
  s.Type("s");

  // Browse in password order; ACE comes first and is marked.
  Choose(s, 'b');
  ASSERT_TRUE(s.WaitForRow(22, "Record Number:  1 of  2")) << s.Screen();
  ASSERT_TRUE(s.WaitForRow(6, "Password   : ACE")) << s.Screen();
  s.Type("m");
  ASSERT_TRUE(s.WaitForRow(19, "Record is now  MARKED  for deletion !")) << s.Screen();
  // Send writes the whole sequence at once. Type would pause after the Esc, which could then pass
  // for a key of its own.
  s.Send(kPgDn);
  ASSERT_TRUE(s.WaitForRow(22, "Record Number:  2 of  2")) << s.Screen();
  s.Send("\x1b");

  // The purge.
  Choose(s, 'd');
  ASSERT_TRUE(s.WaitForRow(10, "This procedure searches the GOLF.DAT file")) << s.Screen();
  s.Type("d");
  // The purge gets 20 seconds instead of the usual 10.
  ASSERT_TRUE(s.WaitForRow(14, "Press any key to continue !", 20)) << s.Screen();
  EXPECT_NE(s.Row(12).find("ITEM.001 now contains  1 record(s)"), std::string::npos) << s.Screen();
  s.Type(" ");
  Choose(s, 'q');
  ASSERT_TRUE(s.WaitForRow(2, "M A I N   M E N U")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(20, "There is currently ***1 record in the GOLF.DAT file."))
      << s.Screen();

  std::vector<GolferRecord> golfers = ReadGolfers(club);
  ASSERT_EQ(golfers.size(), 1U);
  EXPECT_EQ(LowerPassword(golfers[0].password), "BOB");
  EXPECT_EQ(golfers[0].lastName.Trimmed(), "HOPE");
  // BOB was added second and keeps card number 2, though his is now the only record.
  EXPECT_EQ(golfers[0].cardNumber, 2);
  std::vector<GolferRecord> removed = ReadGolfers(club, "ITEM.099");
  ASSERT_EQ(removed.size(), 1U);
  const GolferRecord& ace = removed[0];
  EXPECT_EQ(LowerPassword(ace.password), "ACE");
  EXPECT_EQ(ace.deleteMark, '*');
  EXPECT_EQ(ace.totalScores, 2);
  // The newest round stands at index 1: 85 was entered last, and 90 has moved on to index 2.
  EXPECT_EQ(ace.scores[1], 85);
  EXPECT_EQ(ace.ratings[1], 71.5F);
  EXPECT_EQ(ace.scores[2], 90);
  EXPECT_EQ(ace.ratings[2], 70.0F);
  // 71.5 and 70 are exact as floats and can be compared with EXPECT_EQ; 13.44 is not, hence the
  // tolerant comparison.
  EXPECT_FLOAT_EQ(ace.handicap, 13.44F);
  EXPECT_FALSE(club.Exists("ITEM.010"));
  EXPECT_FALSE(club.Exists("ITEM.050"));
}

TEST(MardekEndToEnd, APurgeKilledInItsCheckingLoopLosesNothing) {
  TempDir club;
  WriteDefaultSettings(club);
  std::vector<GolferRecord> golfers;
  // Eight records, AA to HH, with card numbers 1 to 8. BB and EE are marked, so at record 3 one
  // marked record has been passed and the other, record 5, is still to come.
  for (char c = 'A'; c <= 'H'; ++c) {
    GolferRecord r = MakeGolfer(std::string(2, c), "LAST", "FIRST", c - 'A' + 1);
    if (c == 'B' || c == 'E') r.deleteMark = '*';
    golfers.push_back(r);
  }
  WriteGolfers(club, golfers);
  const std::string before = club.Read("ITEM.001");
  {
    PtySession s(kMardek, club.Path(), {});
    Choose(s, 'd');
    ASSERT_TRUE(s.WaitForRow(10, "This procedure searches")) << s.Screen();
    s.Type("d");
    // Past the first marked record, well before the last of eight.
    ASSERT_TRUE(s.WaitForRow(14, "Checking Record Number:  3")) << s.Screen();
    ::kill(s.Pid(), SIGKILL);
    int status = 0;
    ASSERT_TRUE(s.WaitFor([&] { return s.Ended(&status); }));
    EXPECT_TRUE(WIFSIGNALED(status));
  }
  EXPECT_EQ(club.Read("ITEM.001"), before);
  // The next start drops the work file the purge left.
  PtySession again(kMardek, club.Path(), {});
  ASSERT_TRUE(again.WaitForRow(2, "M A I N   M E N U")) << again.Screen();
  EXPECT_FALSE(club.Exists("ITEM.010"));
  EXPECT_EQ(club.Read("ITEM.001"), before);
  // Marked record 2 had been passed before the kill, yet nothing of it may be found in ITEM.099.
  EXPECT_EQ(club.Read("ITEM.099"), "");
}

}  // namespace
}  // namespace bravello::test
