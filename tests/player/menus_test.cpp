/*
 * Plays scripted keys into the player program and checks its main menu, its players' menu and the
 * ways out of them. A test queues its keys first, then calls Run, which works through them. A
 * function queued with Then sees the screen as it is at that point of the script; a message has to
 * be caught this way, before the key that dismisses it. What is checked after Run is the last
 * screen, or the name of the program that was started in its place.
 */
#include <gtest/gtest.h>

#include "data/settings_edit.h"
#include "harness/club.h"
#include "kit/input.h"
#include "player_club.h"

namespace bravello::test {
namespace {

constexpr std::uint8_t kCtrlAlt = shift::kCtrl | shift::kAlt;

TEST(PlayerMainMenuTest, GreetingCreditsAndCaution) {
  Settings s = DefaultSettings();
  s.clubName = "Augusta National Golf Club";  // 26 characters
  s.clubLocation = "Augusta, Georgia";
  PlayerClub club({}, s);
  club.Run();
  const Program& p = club.p;
  // substr counts from 0, while Text and At take column numbers from 1.
  EXPECT_EQ(p.Row(2).substr(30, 17), "M A I N   M E N U");
  EXPECT_EQ(p.Text(3, 3, 27), "New User  Registered Member");
  // Centred between 5 and 39: (34 - 26) / 2 = 4 columns in, from column 9.
  EXPECT_EQ(p.Text(7, 9, 26), "Augusta National Golf Club");
  EXPECT_EQ(p.At(7, 9).fg, 10);
  EXPECT_EQ(p.At(7, 9).bg, 7);
  // 16 characters: (34 - 16) / 2 = 9 columns in from column 5, so from column 14.
  EXPECT_EQ(p.Text(12, 14, 16), "Augusta, Georgia");
  EXPECT_EQ(p.At(12, 14).fg, 11);
  // Each title stands behind a half block at two columns into its box's top edge.
  EXPECT_EQ(p.Text(6, 7, 13), " Welcome To: ");
  EXPECT_EQ(p.Text(11, 7, 11), " Location: ");
  EXPECT_EQ(p.Text(7, 48, 17), " Program Design: ");
  // Asks only that something stands there, not which words.
  EXPECT_EQ(p.Text(8, 47, 26).find_first_not_of(' ') != std::string::npos, true);  // credits
  EXPECT_EQ(p.Text(18, 25, 10), " CAUTION: ");
  EXPECT_EQ(p.At(18, 22).fg, 15);
  EXPECT_TRUE(p.At(18, 22).blink);
  EXPECT_EQ(p.At(18, 22).bg, 4);
  // Centred between 22 and 58: " For  EMERGENCY  SHUTDOWN  . . ." from column 24.
  EXPECT_EQ(p.Text(19, 23, 35), "  For  EMERGENCY  SHUTDOWN  . . .  ");
  // "F2" blinks yellow over the F2 of the line below it.
  EXPECT_EQ(p.Text(20, 36, 4), "<F2>");
  // The text starts with "<" in column 36, so the F and the 2 are in columns 37 and 38. The ">" in
  // column 39 keeps the colour of its line and does not blink.
  for (int col : {37, 38}) {
    EXPECT_EQ(p.At(20, col).fg, 14);
    EXPECT_TRUE(p.At(20, col).blink);
  }
  EXPECT_EQ(p.At(20, 39).fg, 13);
  EXPECT_FALSE(p.At(20, 39).blink);
}

TEST(PlayerMainMenuTest, AClubNameTooLongForTheBoxIsNotShown) {
  // 34 characters fill columns 5 to 38 exactly. One more and the name is left out altogether, not
  // cut: the second check finds no W at all.
  for (std::size_t length : {34U, 35U}) {
    Settings s = DefaultSettings();
    s.clubName = std::string(length, 'W');
    PlayerClub club({}, s);
    club.Run();
    EXPECT_EQ(club.p.Text(7, 5, 34) == std::string(34, 'W'), length == 34) << length;
    EXPECT_EQ(club.p.Text(7, 5, 35).find('W') != std::string::npos, length == 34) << length;
  }
}

TEST(PlayerMainMenuTest, LeavingHandsOverByTheExitFlags) {
  struct Case {
    std::int16_t flag1, flag2, flag3;
    char key;
    const char* program;
  };
  // Either of the first two flags at -1 leads to QUORAN, and they go before the third, as the row
  // with all three set shows. The third alone leads to DOMVAR, and no flag to SIVREL. Esc, q and Q
  // all leave the menu.
  const Case cases[] = {
      {-1, 0, 0, 27, "QUORAN"}, {0, -1, 0, 'q', "QUORAN"}, {-1, -1, -1, 'Q', "QUORAN"},
      {0, 0, -1, 27, "DOMVAR"}, {0, 0, 0, 27, "SIVREL"},   {1, 1, 1, 27, "SIVREL"},  // 1 is no
  };
  for (const Case& c : cases) {
    Settings s = DefaultSettings();
    s.exitFlag1 = c.flag1;
    s.exitFlag2 = c.flag2;
    s.exitFlag3 = c.flag3;
    PlayerClub club({}, s);
    club.keys().Press(Key(c.key));
    ProgramOutcome out = club.Run();
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(club.StartedName(), c.program) << c.flag1 << c.flag2 << c.flag3;
  }
}

TEST(PlayerMainMenuTest, AMissingExitProgramIsErrorFiftyThreeThenTheManager) {
  PlayerClub club;
  // With the default settings Esc hands over to SIVREL, so its file is removed to make the start
  // fail. The space then answers the error screen, after its text has been caught.
  std::remove(club.p.dir.File("SIVREL").c_str());
  std::string error;
  club.keys().Esc().Then([&] { error = club.p.Row(10); });
  club.keys().Type(" ");
  club.Run();
  EXPECT_NE(error.find("detected error #:  53"), std::string::npos);
  EXPECT_EQ(club.StartedName(), "MARDEK");
}

TEST(PlayerMainMenuTest, AnImproperKeyGivesMessageEightAndTheMenuAgain) {
  PlayerClub club;
  std::string message;
  std::size_t tonesBefore = 0;
  // Notes how many tones there are before the wrong key, so that any played earlier are not taken
  // for the refusal tune.
  club.keys().Then([&] { tonesBefore = club.p.machine.tones.size(); });
  club.keys().Type("x").Then([&] { message = club.p.Row(18); });
  club.keys().Type(" ").Then([&] {
    EXPECT_EQ(club.p.Text(7, 48, 17), " Program Design: ");  // the menu is drawn again
  });
  club.Run();
  EXPECT_NE(message.find("You have made an improper selection !"), std::string::npos);
  // The refusal tune first: A at 1760 Hz, four notes of 42.5 ms.
  ASSERT_GT(club.p.machine.tones.size(), tonesBefore + 4);
  EXPECT_NEAR(club.p.machine.tones[tonesBefore].tone.frequency, 1760, 1);
  EXPECT_EQ(club.p.machine.tones[tonesBefore].tone.micros, 42'500);
}

TEST(PlayersMenuTest, TheRecordCountLine) {
  struct Case {
    int golfers;
    const char* line;  // columns 12 to 68 of row 20
  };
  // The count is filled with "*" to four places and starts at column 33 in both wordings: "is" is
  // a letter shorter than "are", and a second blank in front makes up for it. Only 1 takes the
  // singular; 0 is plural.
  const Case cases[] = {
      {1, "  There is currently ***1 record in the GOLF.DAT file.  "},
      {12, " There are currently **12 records in the GOLF.DAT file. "},
      {0, " There are currently ***0 records in the GOLF.DAT file. "},
  };
  for (const Case& c : cases) {
    PlayerClub club(Golfers(c.golfers));
    club.keys().Type("r");
    club.Run();
    EXPECT_EQ(club.p.Text(20, 12, 56), c.line) << c.golfers;
    EXPECT_EQ(club.p.At(20, 33).fg, 10);
    EXPECT_EQ(club.p.At(20, 33).bg, 5);
    EXPECT_EQ(club.p.Row(2).substr(26, 25), "P L A Y E R ' S   M E N U");
    EXPECT_EQ(club.p.Text(3, 3, 20), "View  Change  Browse");
    EXPECT_EQ(club.p.Text(7, 34, 3), "\xDF\xDB\xDF");  // the banner's T
  }
}

TEST(PlayersMenuTest, NoRecordsRefusesViewChangeAndBrowse) {
  // Capital and small letters mixed, as the menu takes both.
  for (char key : {'V', 'c', 'B'}) {
    PlayerClub club;
    std::string message;
    club.keys().Type("R").Press(Key(key)).Then([&] { message = club.p.Row(18); });
    // The space dismisses the message, and the players' menu is back, not the main one.
    club.keys().Type(" ").Then([&] { EXPECT_EQ(club.p.Text(3, 3, 4), "View"); });
    club.Run();
    EXPECT_EQ(message.substr(18, 38), "There are NO RECORDS in the database !") << key;
  }
}

TEST(PlayersMenuTest, EscapeEntersTheMainMenuAfresh) {
  PlayerClub club(Golfers(2));
  club.keys().Type("R").Then([&] {
    // Another golfer arrives meanwhile: the main menu's new entry counts it.
    WriteGolfers(club.p.dir, Golfers(3));
  });
  // Esc leads to the main menu and R into the players' menu again. "***3" instead of "***2" shows
  // that the file was counted again on the way.
  club.keys().Esc().Type("R");
  club.Run();
  EXPECT_EQ(club.p.Text(20, 33, 4), "***3");
  EXPECT_EQ(club.p.Text(20, 12, 21), " There are currently ");
}

TEST(PlayersMenuTest, AnImproperKeyGivesMessageEight) {
  PlayerClub club(Golfers(1));
  std::string message;
  // R opens the players' menu, so the Z is refused there and not in the main menu.
  club.keys().Type("RZ").Then([&] { message = club.p.Row(18); });
  club.keys().Type(" ");
  club.Run();
  EXPECT_NE(message.find("You have made an improper selection !"), std::string::npos);
  EXPECT_EQ(club.p.Text(3, 3, 4), "View");
}

TEST(PlayersMenuTest, TheHotKeyHandsOverToTheManager) {
  PlayerClub club(Golfers(1));
  // Num Lock is on along with Ctrl and Alt: a lock state must not keep the hot key from being
  // recognised.
  club.keys().Type("R").Ext(LetterScanCode(kDefaultHotKeyLetter), kCtrlAlt | shift::kNumLock);
  club.Run();
  EXPECT_EQ(club.StartedName(), "MARDEK");
}

TEST(PlayersMenuTest, BrowseShowsTheRecordsAndEscapeReturns) {
  PlayerClub club(Golfers(2));
  std::string position;
  // R opens the players' menu and B the browser. The position line is read before Esc closes it;
  // both its numbers are set to two places, hence the double blanks in the text looked for.
  club.keys().Type("RB").Then([&] { position = club.p.Row(22); });
  club.keys().Esc();
  club.Run();
  EXPECT_NE(position.find("Record Number:  1 of  2"), std::string::npos) << position;
  EXPECT_EQ(club.p.Text(3, 3, 4), "View");
}

}  // namespace
}  // namespace bravello::test
