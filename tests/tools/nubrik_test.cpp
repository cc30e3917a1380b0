/*
 * Drives the list printer menu with scripted keys and checks what reaches the simulated printer,
 * the screen and the club's directory. A menu test queues its whole key script on the machine
 * first and then calls Run, which plays it. Callbacks queued with Then copy a screen row in the
 * middle of the script, since a message is gone once the next key dismisses it. The CSV format
 * tests skip the menu and look at the text MemberCsv builds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/club_locks.h"
#include "data/golfer_file.h"
#include "data/member_list.h"
#include "harness/club.h"
#include "harness/faulty_files.h"
#include "harness/rival_rewrite.h"
#include "platform/posix_filesystem.h"
#include "tool_bench.h"
#include "tools/members_club.h"
#include "tools/nubrik/list_printer.h"

namespace bravello::test {
namespace {

// Binary mode keeps the CR LF pairs and printer control bytes as they are in the file. A fixture
// that can't be opened is recorded as a failure, and the test goes on with an empty string.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(BRAVELLO_TOOLS_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The golfers are on disk before any key is played. A test that needs a club without golfers takes
// a bare ToolRun instead.
struct Printing : ToolRun {
  Printing() : ToolRun("NUBRIK") {
    WriteDefaultSettings(dir);
    WriteGolfers(dir, MembersClub());
  }
};

TEST(NubrikTest, MemberListInNameOrderIsTheFixture) {
  Printing p;
  p.machine.Type("l").Type("e").Esc();
  p.Run(ListPrinterMenu);
  EXPECT_TRUE(p.WentToManager()) << p.Dump();
  EXPECT_EQ(p.machine.printJobs, 1);
  EXPECT_EQ(p.machine.printed, Fixture("members_by_name_elite.prn"));
}

TEST(NubrikTest, MemberListInCardOrderCondensed) {
  Printing p;
  std::string note;
  p.machine.Type("l").Type("n").Then([&] { note = p.Row(20); }).Esc();
  p.Run(ListPrinterMenu);
  const std::string& out = p.machine.printed;
  // A search with rfind from position 0 can match only there, so this is a test of the prefix. ESC
  // @ resets an ESC/P printer and ESC SI turns on condensed print.
  ASSERT_EQ(out.rfind("\x1b@\x1b\x0f\r\n", 0), 0U) << out;
  std::vector<std::size_t> at;
  // The padding and the two blanks after the number keep card 2 from being found inside "   12  ",
  // where a 1 stands before the 2.
  for (const char* card : {"    2", "    3", "    7", "   12"})
    at.push_back(out.find(std::string(card) + "  "));
  // Checked before the order, because npos is the largest value: a missing card 12 would still
  // leave the positions sorted.
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << out;
  EXPECT_TRUE(Shows(out, "Members in card number order"));
  EXPECT_TRUE(Shows(note, " The member list is printed: 4 golfers. ")) << note;
}

TEST(NubrikTest, NoPrinterShowsMessageSevenAndPrintsNothing) {
  // Both ways to the printer are tried: the member list, and a single card found by its password.
  for (const std::string& keys : {std::string("le"), std::string("cACE\re")}) {
    Printing p;
    p.machine.printerAttached = false;
    std::string shown;
    p.machine.Type(keys).Then([&] { shown = p.MessageLine(); }).Press(Key(' ')).Esc();
    p.Run(ListPrinterMenu);
    EXPECT_TRUE(Shows(shown, " There is NO PRINTER connected to your system !")) << keys << shown;
    EXPECT_EQ(p.machine.printed, "") << keys;
    EXPECT_TRUE(p.WentToManager()) << keys;
  }
}

TEST(NubrikTest, CardIsFoundByPasswordAndPrintedWithoutIt) {
  Printing p;
  std::string refused;
  std::string title;
  p.machine.Type("c").Type("nobody\r").Then([&] { refused = p.MessageLine(); }).Press(Key(' '));
  // The password is typed without a second "c", as the prompt comes back after the refusal. Small
  // letters find the card too.
  p.machine.Type("ace\r").Idle(1).Then([&] { title = p.Row(2); }).Type("c").Esc();
  p.Run(ListPrinterMenu);
  EXPECT_TRUE(Shows(refused, "PASSWORD  was not found")) << refused;
  EXPECT_TRUE(Shows(title, "Card of ARNOLD PALMER")) << title;
  const std::string& out = p.machine.printed;
  ASSERT_EQ(out.rfind("\x1b@\x1b\x0f\r\n", 0), 0U);
  // The label stays, and 22 blanks stand where the password would be.
  EXPECT_TRUE(Shows(out, "    Password    : " + std::string(22, ' ') + "Last Name       : PALMER"));
  EXPECT_TRUE(Shows(out, " Current Handicap:  7.68"));
  // This golfer has 12 scores, so slot 20 is unused and prints as zeros.
  EXPECT_TRUE(Shows(out, "Score 20: 0   Course Rating:  0.0"));
  EXPECT_FALSE(Shows(out, "ACE"));
}

TEST(NubrikTest, EscLeavesTheCardsPasswordPrompt) {
  Printing p;
  std::string menu;
  // The first Esc drops the half-typed password and returns to the menu; the second leaves the
  // menu.
  p.machine.Type("c").Type("ac").Esc().Then([&] { menu = p.Row(7); }).Esc();
  p.Run(ListPrinterMenu);
  EXPECT_TRUE(Shows(menu, "Press <L> to print the member list")) << menu;
  EXPECT_TRUE(p.WentToManager()) << p.Dump();
  EXPECT_EQ(p.machine.printed, "");
}

TEST(NubrikTest, WritesTheMemberListAsCsvAndSaysWhere) {
  Printing p;
  std::string said;
  // The two rows are joined so that the path is found in whichever of them it stands.
  p.machine.Type("w").Then([&] { said = p.Row(20) + p.Row(21); }).Esc();
  p.Run(ListPrinterMenu);
  EXPECT_TRUE(Shows(said, "(4 golfers) is written to:")) << said;
  EXPECT_TRUE(Shows(said, p.dir.File("MEMBERS.CSV"))) << said;
  // The byte order mark is a literal of its own because the "c" of cardNumber is a hex digit and
  // would be read as part of \xBF. Rows come in name order, with the two PALMERs ordered by first
  // name.
  EXPECT_EQ(p.dir.Read("MEMBERS.CSV"),
            "\xEF\xBB\xBF"  // UTF-8, as spreadsheets see it
            "cardNumber,lastName,firstName,handicap,totalScores,startDate,marked\r\n"
            "3,NICKLAUS,JACK,3.20,20,01-15-2026,*\r\n"
            "12,O'BRIEN,SEAN,15.00,4,03-02-2025,\r\n"
            "2,PALMER,ANNE,22.40,1,01-15-2026,\r\n"
            "7,PALMER,ARNOLD,7.68,12,01-15-2026,\r\n");
  EXPECT_EQ(p.machine.printed, "");
}

// Two NUBRIKs writing the member list at once: the second waits until the first has put its
// file in place (one work file name serves both), and neither shows an error.
TEST(NubrikTest, TwoProgramsWritingTheMemberListAtOnceTakeTurns) {
  Printing p;
  // The rival writes an empty list, so the content tells whose write came last: the header alone
  // is the rival's, four golfer rows are the menu's.
  RivalRewrite other(p.machine, p.dir.Path(), "MEMBERS.CSV",
                     [](FileSystem& files) { WriteMemberCsv(files, {}); });
  std::string said;
  p.machine.Type("w").Then([&] { said = p.Row(20); }).Esc();
  p.Run(ListPrinterMenu);
  // The rival must have finished before the file is read below.
  ASSERT_TRUE(other.Join()) << "the member list was not written";
  EXPECT_TRUE(other.Waited()) << "the other program wrote the list meanwhile";
  EXPECT_TRUE(Shows(said, "(4 golfers) is written to:")) << said;
  EXPECT_EQ(p.dir.Read("MEMBERS.CSV"), MemberCsv({})) << "the later write is the one in place";
  EXPECT_FALSE(p.dir.Exists("MEMBERS.CSV.new"));
}

TEST(NubrikTest, CsvQuotesWhatWouldBreakAField) {
  GolferRecord odd = MakeGolfer("X", "SMITH, JR", "A\"B", 1);
  // Cutting off the length of an empty list's CSV removes the byte order mark and the header,
  // which leaves the rows. A quote inside a quoted field is doubled.
  EXPECT_EQ(MemberCsv({odd}).substr(MemberCsv({}).size()),
            "1,\"SMITH, JR\",\"A\"\"B\",0.00,0,01-15-2026,\r\n");
}

TEST(NubrikTest, CsvIsUtf8AndHoldsNoFormulas) {
  GolferRecord m = MakeGolfer("X", "M\x81LLER", "=1+2", 1);
  m.handicap = -7.675F;  // the single is -7.67500019: two decimals as the screens round them
  GolferRecord at = MakeGolfer("Y", "@SUM", "-", 2);
  // The nearest single lies just below 24.96, so cutting off the digits instead of rounding would
  // give 24.95.
  at.handicap = 24.96F;
  // Byte 0x81 is the u umlaut of code page 437. Names that begin with =, @ or - get an apostrophe
  // so that a spreadsheet takes them as text, while the negative handicap stays a plain number.
  EXPECT_EQ(MemberCsv({m, at}).substr(MemberCsv({}).size()),
            "1,M\u00fcLLER,'=1+2,-7.68,0,01-15-2026,\r\n"
            "2,'@SUM,'-,24.96,0,01-15-2026,\r\n");
}

TEST(NubrikTest, EmptyGolferFileShowsMessageSix) {
  for (const char* keys : {"le", "c"}) {
    // No golfers are written here, so "c" brings the message before any password is typed.
    ToolRun p("NUBRIK");
    std::string shown;
    p.machine.Type(keys).Then([&] { shown = p.MessageLine(); }).Press(Key(' ')).Esc();
    p.Run(ListPrinterMenu);
    EXPECT_TRUE(Shows(shown, " There are NO RECORDS in the database !")) << keys << shown;
    EXPECT_EQ(p.machine.printJobs, 0);
  }
}

TEST(NubrikTest, PrinterFailureGoesThroughTheErrorTrapToTheManager) {
  Printing p;
  p.machine.printerFailure = 27;
  std::string errorRow;
  // No Esc is queued: the key that dismisses the error is enough to end at the manager.
  p.machine.Type("l").Type("e").Then([&] { errorRow = p.Row(10); }).Press(Key(' '));
  p.Run(ListPrinterMenu);
  EXPECT_TRUE(Shows(errorRow, "error #:  27")) << errorRow;
  EXPECT_TRUE(p.WentToManager());
}

TEST(NubrikTest, ImproperKeysAreRefused) {
  Printing p;
  std::vector<std::string> shown;
  auto look = [&] { shown.push_back(p.MessageLine()); };
  p.machine.Type("x").Then(look).Press(Key(' '));
  p.machine.Type("l").Type("z").Then(look).Press(Key(' ')).Esc();
  p.machine.Type("c").Type("ace\r").Type("l").Then(look).Press(Key(' ')).Esc().Esc();
  p.Run(ListPrinterMenu);
  // Without this count, a callback that never ran would leave the loop below with less to check,
  // and the test could still pass.
  ASSERT_EQ(shown.size(), 3U);
  for (const std::string& s : shown)
    EXPECT_TRUE(Shows(s, " You have made an improper selection !")) << s;
  EXPECT_EQ(p.machine.printJobs, 0);
  EXPECT_TRUE(p.WentToManager());
}

}  // namespace
}  // namespace bravello::test
