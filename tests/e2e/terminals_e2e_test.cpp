// The real programs in several pseudo-terminals at once over one club directory: the kiosk's
// PELWIN and the office's MARDEK working side by side, a record refused at one while the other
// changes it, a purge and an import while the others wait at their menus, and a forged
// hand-over of the old one-program hold that gains nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/golfer_file.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kDir = BRAVELLO_PROGRAM_DIR;
const std::string kMardek = kDir + "/MARDEK";
const std::string kPelwin = kDir + "/PELWIN";
const std::string kBravello = kDir + "/bravello";

constexpr std::string_view kInUse = "That record is in use at another terminal !";

struct Club {
  Club() {
    WriteDefaultSettings(dir);
    WriteGolfers(dir,
                 {MakeGolfer("ACE", "Palmer", "Arnold", 1), MakeGolfer("BOB", "Hope", "Bob", 2),
                  MakeGolfer("CID", "Cyd", "Charisse", 3)});
    MakeExecutable(dir, "SIVREL");
  }
  [[nodiscard]] GolferRecord Golfer(const std::string& password) const {
    for (const GolferRecord& g : ReadGolfers(dir)) {
      if (LowerPassword(g.password) == password) return g;
    }
    ADD_FAILURE() << password << " is not in the golfer file";
    return {};
  }
  TempDir dir;
};

// The office: the manager's menu and one of its keys.
void Office(PtySession& s, char key) {
  ASSERT_TRUE(s.WaitForRow(2, "M A I N   M E N U")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
  s.Type(std::string(1, key));
}

// The kiosk: the player's menu and one of its keys.
void Kiosk(PtySession& s, char key) {
  ASSERT_TRUE(s.WaitForRow(3, "New User  Registered Member")) << s.Screen();
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "P L A Y E R ' S   M E N U")) << s.Screen();
  s.Type(std::string(1, key));
}

// In a change dialog at the choice: a score entered (another one declined) and the save.
void ScoreAndSave(PtySession& s, const std::string& score, const std::string& rating) {
  ASSERT_TRUE(s.WaitForRow(14, "Select appropriate letter to change")) << s.Screen();
  s.Type("a\r");
  ASSERT_TRUE(s.WaitForRow(16, "Input adjusted score")) << s.Screen();
  s.Type(score + "\r");
  ASSERT_TRUE(s.WaitForRow(16, "View existing courses")) << s.Screen();
  s.Type(rating + "\r");
  ASSERT_TRUE(s.WaitForRow(13, "Enter another Score")) << s.Screen();
  s.Type("n");
  ASSERT_TRUE(s.WaitForRow(14, "Select appropriate letter to change")) << s.Screen();
  s.Type("\r");
  ASSERT_TRUE(s.WaitForRow(3, "Save Record")) << s.Screen();
  s.Type("s");
}

// The kiosk registers and enters a score while the office adds a golfer, corrects another's
// score and marks a third; the office is refused the golfer the kiosk is changing until the
// kiosk has saved.
TEST(TerminalsEndToEnd, TheKioskAndTheOfficeWorkAtOnce) {
  Club club;
  PtySession kiosk(kPelwin, club.dir.Path());
  PtySession office(kMardek, club.dir.Path());

  // The kiosk has ACE's record in its change dialog.
  Kiosk(kiosk, 'c');
  ASSERT_TRUE(kiosk.WaitForRow(7, "Please Enter A Password")) << kiosk.Screen();
  kiosk.Type("ace\r");
  ASSERT_TRUE(kiosk.WaitForRow(14, "Select appropriate letter to change")) << kiosk.Screen();

  // The office: ACE is refused, BOB gets a score, CID is marked, DAN is added.
  Office(office, 'c');
  ASSERT_TRUE(office.WaitForRow(7, "Please Enter User Password")) << office.Screen();
  office.Type("ace\r");
  ASSERT_TRUE(office.WaitForRow(18, kInUse)) << office.Screen();
  office.Type(" ");
  ASSERT_TRUE(office.WaitForRow(7, "Please Enter User Password")) << office.Screen();
  office.Type("bob\r");
  ScoreAndSave(office, "88", "70");
  Office(office, 'v');
  ASSERT_TRUE(office.WaitForRow(7, "Please Enter User Password")) << office.Screen();
  office.Type("cid\r");
  ASSERT_TRUE(office.WaitForRow(6, "Cyd")) << office.Screen();
  office.Type("m");
  ASSERT_TRUE(office.WaitForRow(19, "Record is now  MARKED  for deletion !")) << office.Screen();
  ASSERT_TRUE(office.WaitForRow(7, "Please Enter User Password")) << office.Screen();
  office.Type("\r");
  ASSERT_TRUE(office.WaitForRow(18, "You MUST enter a proper password")) << office.Screen();
  office.Type(" ");
  Office(office, 'a');
  ASSERT_TRUE(office.WaitForRow(2, "A D D   N E W   R E C O R D S")) << office.Screen();
  office.Type("a");
  ASSERT_TRUE(office.WaitForRow(7, "Please Enter User Password")) << office.Screen();
  office.Type("dan\rDoe\rDave\r");
  ASSERT_TRUE(office.WaitForRow(19, "accurate, true, and correct")) << office.Screen();
  office.Type("y");
  ASSERT_TRUE(office.WaitForRow(14, "Press any key to continue.")) << office.Screen();
  office.Type(" ");

  // The kiosk saves ACE's score; a new golfer registers there and finds DAN's card number
  // counted after him.
  ScoreAndSave(kiosk, "90", "70");
  ASSERT_TRUE(kiosk.WaitForRow(2, "P L A Y E R ' S   M E N U")) << kiosk.Screen();
  kiosk.Type("\x1b");
  ASSERT_TRUE(kiosk.WaitForRow(3, "New User  Registered Member")) << kiosk.Screen();
  kiosk.Type("n");
  ASSERT_TRUE(kiosk.WaitForRow(2, "A D D   N E W   R E C O R D S")) << kiosk.Screen();
  kiosk.Type("a");
  ASSERT_TRUE(kiosk.WaitForRow(7, "Please Enter A Password")) << kiosk.Screen();
  kiosk.Type("eve\rEve\rAdam\r");
  ASSERT_TRUE(kiosk.WaitForRow(14, " 5 ")) << kiosk.Screen();
  ASSERT_TRUE(kiosk.WaitForRow(19, "accurate, true, and correct")) << kiosk.Screen();
  kiosk.Type("y");
  ASSERT_TRUE(kiosk.WaitForRow(14, "Press any key to continue.")) << kiosk.Screen();
  kiosk.Type(" ");

  // Now the office has ACE, as the kiosk saved it.
  ASSERT_TRUE(office.WaitForRow(2, "M A I N   M E N U")) << office.Screen();
  office.Type("c");
  ASSERT_TRUE(office.WaitForRow(20, "There are currently ***5 records")) << office.Screen();
  office.Type("c");
  ASSERT_TRUE(office.WaitForRow(7, "Please Enter User Password")) << office.Screen();
  office.Type("ace\r");
  ASSERT_TRUE(office.WaitForRow(10, "Score  1: 90")) << office.Screen();

  EXPECT_EQ(club.Golfer("ACE").scores[1], 90);
  EXPECT_EQ(club.Golfer("BOB").scores[1], 88);
  EXPECT_EQ(club.Golfer("CID").deleteMark, '*');
  EXPECT_EQ(club.Golfer("DAN").lastName.Trimmed(), "DOE");
  EXPECT_EQ(club.Golfer("EVE").cardNumber, 5);
  EXPECT_EQ(ReadGolfers(club.dir).size(), 5U);
}

// A purge in the office while the kiosk waits at its main menu; an import while both wait at
// theirs. The kiosk logs golfers in afterwards from the new golfer file, with no error 53.
TEST(TerminalsEndToEnd, APurgeAndAnImportWhileTheOthersWaitAtTheirMenus) {
  Club club;
  {
    GolferRecord bob = MakeGolfer("BOB", "Hope", "Bob", 2);
    bob.deleteMark = '*';
    WriteGolfers(club.dir, {MakeGolfer("ACE", "Palmer", "Arnold", 1), bob,
                            MakeGolfer("CID", "Cyd", "Charisse", 3)});
  }
  PtySession kiosk(kPelwin, club.dir.Path());
  PtySession office(kMardek, club.dir.Path());
  ASSERT_TRUE(kiosk.WaitForRow(3, "New User  Registered Member")) << kiosk.Screen();

  Office(office, 'd');
  ASSERT_TRUE(office.WaitForRow(9, "W A R N I N G")) << office.Screen();
  office.Type("d");
  ASSERT_TRUE(office.WaitForRow(14, "Press any key to continue !", 30)) << office.Screen();
  office.Type(" ");
  // At its main menu again once it has read the new files: from then on it holds nothing.
  ASSERT_TRUE(office.WaitForRow(2, "M A I N   M E N U")) << office.Screen();
  ASSERT_EQ(ReadGolfers(club.dir).size(), 2U);

  Kiosk(kiosk, 'v');
  ASSERT_TRUE(kiosk.WaitForRow(7, "Please Enter A Password")) << kiosk.Screen();
  kiosk.Type("cid\r");
  ASSERT_TRUE(kiosk.WaitForRow(6, "Last Name : Cyd")) << kiosk.Screen();
  kiosk.Type("\x1b");
  ASSERT_TRUE(kiosk.WaitForRow(2, "P L A Y E R ' S   M E N U")) << kiosk.Screen();

  // The import, both modules at a menu.
  std::string csv =
      "recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,"
      "deleteMark,totalScores,handicap,lastScore,lastRating";
  for (int i = 1; i <= 20; ++i) csv += ",score" + std::to_string(i) + ",rating" + std::to_string(i);
  csv += "\n0,FAY,Wray,Fay,01-15-2026,9,A, ,0,0,0,0";
  for (int i = 1; i <= 20; ++i) csv += ",0,0";
  club.dir.Write("in.csv", csv + "\n");
  const std::string command = kBravello + " golfers " + club.dir.Path() + " import " +
                              club.dir.File("in.csv") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  kiosk.Type("v");
  ASSERT_TRUE(kiosk.WaitForRow(7, "Please Enter A Password")) << kiosk.Screen();
  kiosk.Type("fay\r");
  ASSERT_TRUE(kiosk.WaitForRow(6, "Last Name : Wray")) << kiosk.Screen();
  kiosk.Type("\x1b");
  ASSERT_TRUE(kiosk.WaitForRow(2, "P L A Y E R ' S   M E N U")) << kiosk.Screen();
  kiosk.Type("c");
  ASSERT_TRUE(kiosk.WaitForRow(7, "Please Enter A Password")) << kiosk.Screen();
  kiosk.Type("ace\r");
  ScoreAndSave(kiosk, "95", "70");
  ASSERT_TRUE(kiosk.WaitForRow(2, "P L A Y E R ' S   M E N U")) << kiosk.Screen();
  EXPECT_EQ(kiosk.Screen().find("error #"), std::string::npos) << kiosk.Screen();
  EXPECT_EQ(club.Golfer("ACE").scores[1], 95);
  EXPECT_FALSE(kiosk.Ended());
  EXPECT_FALSE(office.Ended());
}

// The descriptor of the old one-program hold, forged: a lock file held for a whole-file
// operation by this test, handed to PELWIN as if inherited. PELWIN takes locks on an open file
// of its own, so it waits for the test like for any other program, and goes on once it lets go.
TEST(TerminalsEndToEnd, AForgedInheritedHoldGainsNothing) {
  Club club;
  const int fd = ::open(club.dir.File("ITEM.006").c_str(), O_RDWR | O_CREAT, 0660);
  ASSERT_GE(fd, 3);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 16;  // the operation hold and the turnstile
  fl.l_len = 2;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  PtySession kiosk(kPelwin, club.dir.Path(), {"BRAVELLO_CLUB_HOLD_FD=" + std::to_string(fd)});
  ASSERT_TRUE(kiosk.WaitForText("W A I T I N G")) << kiosk.Screen();
  EXPECT_FALSE(kiosk.WaitForRow(3, "New User  Registered Member", 1)) << kiosk.Screen();
  fl.l_type = F_UNLCK;  // let go (the stand-in shell shares the open file, and keeps it open)
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  ASSERT_TRUE(kiosk.WaitForRow(3, "New User  Registered Member")) << kiosk.Screen();
  ::close(fd);
}

}  // namespace
}  // namespace bravello::test
