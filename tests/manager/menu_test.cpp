// The manager's main menu and manager's menu: screens, the count line and the dispatch.
#include <gtest/gtest.h>

#include "manager_fixture.h"

namespace bravello::test {
namespace {

constexpr const char* kMainTitle = "M A I N   M E N U";
constexpr const char* kManagersTitle = "M A N A G E R ' S    M E N U";

// The title in row 2 without the blanks around it. A row of blanks gives "", since substr from
// npos would throw. With the first letter at offset 18 and the last at 34, the length is 34 - 18 +
// 1 = 17, that of kMainTitle.
std::string Title(const Program& p) {
  std::string row = p.Text(2, 14, 53);
  std::size_t first = row.find_first_not_of(' ');
  return first == std::string::npos ? "" : row.substr(first, row.find_last_not_of(' ') - first + 1);
}

TEST(ManagerMainMenu, DrawsItsBoxesAndBlinksTheFTwo) {
  Program p(kMardek);
  MakeClub(p.dir, {});
  p.Run(ManagerMainMenu);
  EXPECT_EQ(Title(p), kMainTitle);
  EXPECT_EQ(p.Text(3, 3, 38), "Continue  Player Module  Course Module");
  EXPECT_EQ(p.Text(8, 12, 15), "\xdd Welcome To: \xde");
  EXPECT_EQ(p.Text(9, 14, 14), " The BRAVELLO ");
  EXPECT_EQ(p.Text(10, 12, 18), " Manager's Module ");
  EXPECT_EQ(p.Text(7, 42, 19), "\xdd Program Design: \xde");
  EXPECT_EQ(p.Text(18, 24, 12), "\xdd CAUTION: \xde");
  EXPECT_EQ(p.Text(19, 24, 32), " For  EMERGENCY  SHUTDOWN  . . .");
  EXPECT_EQ(p.Text(20, 24, 31), " Press the  <F2>  Function Key.");
  // The row read above starts with a blank in column 24, which puts '<' in column 36 and F2 in 37
  // and 38. F and 2 blink; the bracket before them does not.
  EXPECT_EQ(p.At(20, 37), (Cell{'F', 14, 4, true}));
  EXPECT_EQ(p.At(20, 38), (Cell{'2', 14, 4, true}));
  EXPECT_EQ(p.At(20, 36), (Cell{'<', 13, 4, false}));
  EXPECT_EQ(p.At(18, 22).fg, 15);
  EXPECT_TRUE(p.At(18, 22).blink);
}

TEST(ManagerMainMenu, EscAndQDrawTheMainMenuAgain) {
  for (char key : {'\x1b', 'Q', 'q'}) {
    Program p(kMardek);
    MakeClub(p.dir, {});
    std::string banner;
    // Spoils the T of the banner on the screen itself. The text can be whole again only if the key
    // makes the menu draw itself anew, not if the key is merely ignored.
    p.machine.Then([&] { p.module.kit.screen.Page(0).At(9, 15).ch = 'X'; });
    p.machine.Press(Key(key)).Then([&] { banner = p.Text(9, 14, 14); });
    p.Run(ManagerMainMenu);
    EXPECT_EQ(banner, " The BRAVELLO ") << key;
    EXPECT_TRUE(p.machine.started.empty());
  }
}

TEST(ManagerMainMenu, AnUnknownKeyGivesMessageOneThenTheMainMenu) {
  // A letter, a digit, a function key, a cursor key and Alt-F10, which lies nine scan codes after
  // Alt-F1.
  const KeyEvent keys[] = {Key('X'), Key('1'), ExtKey(scan::kF1), ExtKey(scan::kHome),
                           ExtKey(scan::kAltF1 + 9)};
  for (const KeyEvent& key : keys) {
    Program p(kMardek);
    MakeClub(p.dir, {});
    std::string message;
    p.machine.Press(key).Then([&] { message = MessageLine(p); }).Press(Key(' '));
    p.Run(ManagerMainMenu);
    EXPECT_EQ(message, "You must enter the correct information !") << key.Code();
    EXPECT_EQ(Title(p), kMainTitle);
    EXPECT_EQ(p.Text(9, 14, 14), " The BRAVELLO ");
  }
}

TEST(ManagerMainMenu, LowerCaseLettersActAsUpperCase) {
  struct Case {
    char key;
    const char* program;  // nullptr: the manager's menu
  };
  for (Case c : {Case{'c', nullptr}, Case{'p', "PELWIN"}, Case{'r', "TALBEN"}, Case{'C', nullptr},
                 Case{'P', "PELWIN"}, Case{'R', "TALBEN"}}) {
    Program p(kMardek);
    MakeClub(p.dir, {});
    // Both programs exist in each case, so a letter sent to the wrong one shows up as the wrong
    // path in started and not as a missing-file error.
    for (const char* name : {"PELWIN", "TALBEN"}) MakeProgram(p.dir, name);
    p.machine.Press(Key(c.key));
    ProgramOutcome out = p.Run(ManagerMainMenu);
    if (c.program == nullptr) {
      EXPECT_EQ(Title(p), kManagersTitle) << c.key;
      EXPECT_TRUE(p.machine.started.empty());
    } else {
      EXPECT_EQ(out.status, 0);
      // ASSERT, not EXPECT: the next line indexes started and must not run on an empty list.
      ASSERT_EQ(p.machine.started.size(), 1U) << c.key;
      EXPECT_EQ(p.machine.started[0], p.dir.File(c.program));
    }
  }
}

// MakeProgram is not called here, so P finds no PELWIN in the club directory. The error screen
// takes one key and the module goes on.
TEST(ManagerMainMenu, AMissingProgramShowsErrorFiftyThreeAndTheMainMenuAgain) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A")});
  std::string error;
  bool filesOpen = false;
  p.machine.Press(Key('P')).Then([&] { error = p.Text(10, 14, 53); }).Press(Key(' '));
  // Sampled while the main menu waits for a key, to show that both files are open again for use.
  p.machine.Then([&] { filesOpen = p.module.golferFile && p.module.courseFile; });
  p.Run(ManagerMainMenu);
  EXPECT_NE(error.find("error #:  53"), std::string::npos) << error;
  EXPECT_EQ(Title(p), kMainTitle);
  EXPECT_TRUE(p.machine.started.empty());
  // Loaded afresh after the error trap closed every file.
  EXPECT_EQ(p.module.recordCount, 1);
  EXPECT_TRUE(filesOpen);
}

// The number is padded with stars to four places. For one golfer "is" and "record" are each a
// letter shorter, and an extra blank at either end makes up for it: the line stays 56 wide and the
// number starts in column 33 in every case.
TEST(ManagersMenu, DrawsTheChoiceHelpAndTheCountInTheRightNumber) {
  struct Case {
    int golfers;
    const char* line;
  };
  const Case cases[] = {
      {0, " There are currently ***0 records in the GOLF.DAT file. "},
      {1, "  There is currently ***1 record in the GOLF.DAT file.  "},
      {12, " There are currently **12 records in the GOLF.DAT file. "},
  };
  for (const Case& c : cases) {
    Program p(kMardek);
    std::vector<GolferRecord> golfers;
    // One-letter passwords from A on keep the golfers distinct: the twelfth, i = 11, is L.
    for (int i = 0; i < c.golfers; ++i)
      golfers.push_back(Golfer(std::string(1, static_cast<char>('A' + i))));
    MakeClub(p.dir, golfers);
    p.machine.Press(Key('C'));
    p.Run(ManagerMainMenu);
    EXPECT_EQ(p.Text(20, 12, 56), c.line) << c.golfers;
    EXPECT_EQ(p.At(20, 33), (Cell{'*', 10, 5, false}));
  }
  Program p(kMardek);
  MakeClub(p.dir, {});
  p.machine.Press(Key('C'));
  p.Run(ManagerMainMenu);
  EXPECT_EQ(Title(p), kManagersTitle);
  EXPECT_EQ(p.Text(3, 3, 59), "Add  Browse  Change  Correct  View  Delete  Print  Settings");
  EXPECT_EQ(p.Text(10, 12, 16), "\xdd Choice Help: \xde");
  // Block takes two corners, rows 11 to 14 and columns 11 to 67, which is 57 characters a row;
  // Text takes a start and a length.
  EXPECT_EQ(p.Block(11, 11, 14, 67),
            (TextRows{" A - Add golfers             B - Browse golf records     ",
                      " C - Change records          R - Correct scores/ratings  ",
                      " V - View golfer's records   D - Delete marked records   ",
                      " P - Print cards / list      S - Change default settings "}));
}

// The refusal leads back to the manager's menu, whereas an operation that has begun ends at the
// main menu. Delete is not among these keys, as it accepts an empty file.
TEST(ManagersMenu, OperationsThatNeedRecordsGiveMessageSixOnAnEmptyFile) {
  for (char key : {'B', 'C', 'R', 'V', 'b', 'v'}) {
    Program p(kMardek);
    MakeClub(p.dir, {});
    std::string message;
    p.machine.Press(Key('C')).Press(Key(key)).Then([&] { message = MessageLine(p); });
    p.machine.Press(Key(' '));
    p.Run(ManagerMainMenu);
    EXPECT_EQ(message, "There are NO RECORDS in the database !") << key;
    EXPECT_EQ(Title(p), kManagersTitle);
  }
}

// The script stops at the purge's warning, so nothing is purged. The blank message row shows that
// message 6 was not given.
TEST(ManagersMenu, DeleteOnAnEmptyFileGoesStraightToThePurge) {
  Program p(kMardek);
  MakeClub(p.dir, {});
  p.machine.Press(Key('C')).Press(Key('d'));
  p.Run(ManagerMainMenu);
  EXPECT_EQ(Title(p), "D E L E T I N G   R E C O R D S");
  EXPECT_EQ(MessageLine(p), "");
}

// The main menu answers the same slip with another text; here the way back is to this menu.
TEST(ManagersMenu, AnUnknownKeyGivesMessageEightThenTheManagersMenu) {
  for (const KeyEvent& key : {Key('X'), Key('Z'), ExtKey(scan::kF1), ExtKey(scan::kPgDn)}) {
    Program p(kMardek);
    MakeClub(p.dir, {Golfer("A")});
    std::string message;
    p.machine.Press(Key('C')).Press(key).Then([&] { message = MessageLine(p); });
    p.machine.Press(Key(' '));
    p.Run(ManagerMainMenu);
    EXPECT_EQ(message, "You have made an improper selection !") << key.Code();
    EXPECT_EQ(Title(p), kManagersTitle);
  }
}

TEST(ManagersMenu, EscOrQGoBackToTheMainMenu) {
  for (char key : {'\x1b', 'q'}) {
    Program p(kMardek);
    MakeClub(p.dir, {});
    p.machine.Press(Key('C')).Press(Key(key));
    p.Run(ManagerMainMenu);
    EXPECT_EQ(Title(p), kMainTitle);
  }
}

TEST(ManagersMenu, PrintAndSettingsStartTheirPrograms) {
  // P starts NUBRIK here but PELWIN at the main menu. Just the expected program is created, so a
  // wrong choice would start nothing and fail the size check.
  for (auto [key, name] : {std::pair{'P', "NUBRIK"}, std::pair{'s', "VESKAL"}}) {
    Program p(kMardek);
    MakeClub(p.dir, {});
    MakeProgram(p.dir, name);
    p.machine.Press(Key('C')).Press(Key(key));
    p.Run(ManagerMainMenu);
    ASSERT_EQ(p.machine.started.size(), 1U) << key;
    EXPECT_EQ(p.machine.started[0], p.dir.File(name));
  }
}

TEST(ManagersMenu, AfterAnAddTheMainMenuComesBackAndTheCountHasGrown) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A")});
  std::string titleAfterAdd;
  p.machine.Press(Key('C')).Press(Key('A')).Press(Key('A'));
  p.machine.Type("NEW").Enter().Type("NEWMAN").Enter().Type("NORA").Enter().Enter();
  // The space ends the add and brings up the main menu, which has no count line; C opens the
  // manager's menu again to show the new count.
  p.machine.Press(Key(' ')).Then([&] { titleAfterAdd = Title(p); }).Press(Key('C'));
  p.Run(ManagerMainMenu);
  EXPECT_EQ(titleAfterAdd, kMainTitle);
  EXPECT_EQ(p.Text(20, 12, 56), " There are currently ***2 records in the GOLF.DAT file. ");
  // The line on the screen is the program's own count; this one comes from the file.
  EXPECT_EQ(ReadGolfers(p.dir).size(), 2U);
}

TEST(ManagersMenu, AnOperationReturnsToTheMainMenu) {
  Program p(kMardek);
  MakeClub(p.dir, {Golfer("A")});
  std::string message;
  // V, then an empty password: message 2 and back.
  p.machine.Press(Key('C')).Press(Key('V')).Enter().Then([&] { message = MessageLine(p); });
  p.machine.Press(Key(' '));
  p.Run(ManagerMainMenu);
  EXPECT_EQ(message, "You MUST enter a proper password !");
  EXPECT_EQ(Title(p), kMainTitle);
}

}  // namespace
}  // namespace bravello::test
