/*
 * Drives the player's main menu from typed keys to the record view, its printing and its messages,
 * using a PlayerClub directory. Each test queues its whole key sequence before Run. Text that a
 * later key would replace is captured in a Then callback, while the final screen and the module's
 * state are read after Run returns. The last test registers a golfer in an empty club and then
 * views the new record.
 */
#include <gtest/gtest.h>

#include "harness/club.h"
#include "player_club.h"

namespace bravello::test {
namespace {

// Palmer stands between the two others, so finding ACE means passing over a record that does not
// match. Only this record has a score, a rating and a handicap to recognise on the screen and in
// print.
std::vector<GolferRecord> Club() {
  GolferRecord palmer = MakeGolfer("ACE", "Palmer", "Arnold", 7);
  palmer.totalScores = 1;
  palmer.scores[1] = 82;
  palmer.ratings[1] = 70.5F;
  palmer.handicap = 11.52F;
  return {MakeGolfer("BIRDIE", "Nicklaus", "Jack", 1), palmer,
          MakeGolfer("ZEBRA", "Player", "Gary", 3)};
}

// The 20 characters are the start of the menu line on row 3, enough to tell it from the record
// view, where that row starts with Print.
bool InPlayersMenu(const Program& p) { return p.Text(3, 3, 20) == "View  Change  Browse"; }

// R and then V lead to the password prompt. The echo is captured before Enter, with one star for
// each typed letter. The keys run out at the record, so the remaining checks see that screen, and
// the last one makes sure the password appears nowhere on its row.
TEST(ViewTest, ALowerCasePasswordFindsTheRecordShownWithoutIt) {
  PlayerClub club(Club());
  std::string prompt, echo;
  club.keys().Type("rv").Then([&] { prompt = club.p.Row(7); });
  club.keys().Type("ace").Then([&] { echo = club.p.Text(8, 9, 5); });
  club.keys().Enter();
  club.Run();
  EXPECT_NE(prompt.find(" Please Enter A Password"), std::string::npos);
  EXPECT_EQ(club.p.Row(2).substr(22, 33), "V I E W   G O L F   R E C O R D S");
  EXPECT_EQ(club.p.Text(3, 3, 5), "Print");
  EXPECT_EQ(echo, " *** ");
  EXPECT_EQ(club.p.Text(6, 8, 24), " Password   :           ");
  EXPECT_EQ(club.p.Text(6, 41, 19), " Last Name : Palmer");
  EXPECT_EQ(club.p.Text(10, 5, 12), "Score  1: 82");
  EXPECT_EQ(club.p.module.currentPassword, "ACE");
  EXPECT_EQ(club.p.module.recordBuffer.lastName.Trimmed(), "Palmer");
  EXPECT_EQ(club.p.Row(6).find("ACE"), std::string::npos);
}

// Without the check taken before Esc, the test would also pass if the record had never been shown,
// because the players' menu is the final screen either way.
TEST(ViewTest, EscapeAtTheRecordReturnsWithoutPrinting) {
  PlayerClub club(Club());
  bool shown = false;
  club.keys().Type("RVACE").Enter().Then([&] { shown = club.p.Text(6, 54, 6) == "Palmer"; });
  club.keys().Esc();
  club.Run();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(InPlayersMenu(club.p)) << club.p.Dump();
  EXPECT_EQ(club.p.machine.printed, "");
  EXPECT_EQ(club.p.machine.printJobs, 0);
}

// P at the record opens the print screen, and E there picks the elite list with the password. It
// is typed as ace and printed as ACE.
TEST(ViewTest, PrintsTheRecordWithTheTypedPasswordThenThePlayersMenu) {
  PlayerClub club(Club());
  club.keys().Type("RVace").Enter().Type("pE");
  club.Run();
  const std::string& out = club.p.machine.printed;
  EXPECT_EQ(out.substr(0, 6), std::string("\x1b@\x1bM\r\n"));
  EXPECT_NE(
      out.find(
          "\r\n    Password    : ACE                   Last Name       : Palmer            \r\n"),
      std::string::npos);
  EXPECT_NE(
      out.find("\r\n   Score  1: 82  Course Rating: 70.5    Score 11: 0   Course Rating:  0.0\r\n"),
      std::string::npos);
  EXPECT_EQ(club.p.machine.printJobs, 1);
  EXPECT_TRUE(InPlayersMenu(club.p));
}

// The printer is detached before Run. P then leads to the message, no key for the print screen is
// needed, and the space that closes the message leads to the menu.
TEST(ViewTest, NoPrinterGivesMessageSevenInsteadOfPrinting) {
  std::string message;
  PlayerClub club(Club());
  club.p.machine.printerAttached = false;
  club.keys().Type("RVACE").Enter().Type("P").Then([&] { message = club.p.Row(18); });
  club.keys().Type(" ");
  club.Run();
  EXPECT_NE(message.find("There is NO PRINTER connected to your system !"), std::string::npos)
      << message;
  EXPECT_EQ(club.p.machine.printed, "");
  EXPECT_TRUE(InPlayersMenu(club.p));
}

// ACES begins with the stored password ACE, so a comparison of only the first letters would
// wrongly find Palmer. After the message the prompt takes zebra and shows the third record.
TEST(ViewTest, AnUnknownPasswordGivesMessageThreeAndThePromptAgain) {
  PlayerClub club(Club());
  std::string message;
  club.keys().Type("RVACES").Enter().Then([&] { message = club.p.Row(18); });
  club.keys().Type(" ").Type("zebra").Enter();
  club.Run();
  EXPECT_NE(message.find("Your  Password  was not found !  Try again !"), std::string::npos)
      << message;
  EXPECT_EQ(club.p.Text(6, 54, 6), "Player");
}

// Enter with nothing typed does not ask again, unlike an unknown password: closing the message
// leads back to the menu.
TEST(ViewTest, AnEmptyPasswordGivesMessageTwoAndThePlayersMenu) {
  PlayerClub club(Club());
  std::string message;
  club.keys().Type("RV").Enter().Then([&] { message = club.p.Row(18); });
  club.keys().Type(" ");
  club.Run();
  EXPECT_NE(message.find("You MUST enter a proper password !"), std::string::npos) << message;
  EXPECT_TRUE(InPlayersMenu(club.p));
}

// The second callback runs after the message is closed and before Esc, the only moment at which
// the redrawn record can be checked.
TEST(ViewTest, AnotherKeyAtTheRecordGivesMessageEightAndTheRecordAgain) {
  PlayerClub club(Club());
  std::string message;
  club.keys().Type("RVACE").Enter().Type("X").Then([&] { message = club.p.Row(18); });
  club.keys().Type(" ");
  club.keys().Then([&] { EXPECT_EQ(club.p.Text(6, 54, 6), "Palmer"); }).Esc();
  club.Run();
  EXPECT_NE(message.find("You have made an improper selection !"), std::string::npos);
  EXPECT_TRUE(InPlayersMenu(club.p));
}

// PlayerClub without golfers writes no golfer records, so the count of 1 and card number 1 come
// from this registration. V needs no R before it, since registering ends in the players' menu.
// Names typed in mixed case are stored in capitals, as the screen and the file both show.
TEST(NewUserTest, RegistersThenThePlayersMenuFindsTheNewGolfer) {
  PlayerClub club;
  std::string count;
  club.keys().Type("nA").Type("hole1").Enter().Type("Sarazen").Enter().Type("Gene").Enter();
  club.keys().Type("Y").Type(" ").Then([&] { count = club.p.Text(20, 12, 56); });
  club.keys().Type("V").Type("HOLE1").Enter();
  club.Run();
  EXPECT_EQ(count, "  There is currently ***1 record in the GOLF.DAT file.  ");
  EXPECT_EQ(club.p.Text(6, 54, 7), "SARAZEN");
  EXPECT_EQ(club.p.Text(8, 22, 3), " 1 ");  // card number 1
  std::vector<GolferRecord> file = ReadGolfers(club.p.dir);
  ASSERT_EQ(file.size(), 1U);
  EXPECT_EQ(file[0].firstName.Trimmed(), "GENE");
}

}  // namespace
}  // namespace bravello::test
