#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/club.h"
#include "harness/headless_machine.h"
#include "player/printout_fixture.h"
#include "printer/spooler_jobs.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;
const std::string kPelwin = kProgramDir + "/PELWIN";

// The hot key of a new club, Ctrl+Alt+G, as terminals send it: Esc, then Ctrl+G.
const std::string kHotKey = "\x1b\x07";

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%m-%d-%Y", &tm);
  return buf;
}

// Environments: no spooler and no printer device unless the test says otherwise.
std::vector<std::string> NoPrinter(const TempDir& dir) {
  return {"CUPS_SERVER=" + dir.File("no-cupsd.sock"),
          "BRAVELLO_PRINTER_DEVICE=", "LPDEST=", "PRINTER="};
}

TEST(PelwinEndToEnd, RegisterLogInViewAndHandOverToTheManager) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kPelwin, club.Path(), NoPrinter(club));
  ASSERT_TRUE(s.WaitForRow(2, "M A I N   M E N U")) << s.Screen();
  ASSERT_TRUE(s.WaitForRow(3, "New User  Registered Member")) << s.Screen();
  EXPECT_NE(s.Row(7).find("The Bravello"), std::string::npos);

  // A new user registers.
  s.Type("n");
  ASSERT_TRUE(s.WaitForRow(2, "A D D   N E W   R E C O R D S")) << s.Screen();
  s.Type("a");
  ASSERT_TRUE(s.WaitForRow(7, "Please Enter A Password")) << s.Screen();
  s.Type("tee4u");
  ASSERT_TRUE(s.WaitForRow(8, "*****")) << s.Screen();
  EXPECT_EQ(s.Row(8).find("TEE4U"), std::string::npos);
  s.Type("\r");
  ASSERT_TRUE(s.WaitForRow(8, "Please Enter Your Last Name")) << s.Screen();
  s.Type("Hogan\r");
  ASSERT_TRUE(s.WaitForRow(8, "Please Enter Your First Name")) << s.Screen();
  s.Type("Ben\r");
  ASSERT_TRUE(s.WaitForRow(19, "accurate, true, and correct")) << s.Screen();
  s.Type("y");
  ASSERT_TRUE(s.WaitForRow(14, "Press any key to continue.")) << s.Screen();
  s.Type(" ");
  ASSERT_TRUE(s.WaitForRow(20, "There is currently ***1 record in the GOLF.DAT file."))
      << s.Screen();

  // The golfer logs in with the masked password and views the record.
  s.Type("v");
  ASSERT_TRUE(s.WaitForRow(2, "V I E W   G O L F   R E C O R D S")) << s.Screen();
  ASSERT_TRUE(s.WaitForRow(7, "Please Enter A Password")) << s.Screen();
  s.Type("tee4u");
  ASSERT_TRUE(s.WaitForRow(8, "*****")) << s.Screen();
  EXPECT_EQ(s.Row(8).find("tee4u"), std::string::npos);
  s.Type("\r");
  ASSERT_TRUE(s.WaitForRow(6, "Last Name : HOGAN")) << s.Screen();
  EXPECT_NE(s.Row(7).find("First Name: BEN"), std::string::npos);
  EXPECT_NE(s.Row(8).find("Card Number:  1"), std::string::npos);
  EXPECT_EQ(s.Row(6).find("TEE4U"), std::string::npos);

  // No spooler and no printer port: P shows message 7 instead of printing.
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(18, "There is NO PRINTER connected to your system !")) << s.Screen();
  s.Type(" ");
  ASSERT_TRUE(s.WaitForRow(2, "P L A Y E R ' S   M E N U")) << s.Screen();

  // The manager's hot key: PELWIN becomes MARDEK in the same process.
  const std::string before = s.Executable();
  s.Send(kHotKey);
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  EXPECT_NE(before.find("PELWIN"), std::string::npos) << before;
  EXPECT_NE(s.Executable().find("MARDEK"), std::string::npos) << s.Executable();
  EXPECT_FALSE(s.Ended());

  std::vector<GolferRecord> file = ReadGolfers(club);
  ASSERT_EQ(file.size(), 1U);
  EXPECT_EQ(file[0].lastName.Trimmed(), "HOGAN");
}

// The golf list of Arnold Palmer, elite, as the queue `lpdest` got it from PELWIN: its file
// (BRAVELLO_SPOOL_OUT) or the job's document as the spooler kept it. `expected` is the
// printout on a date, which is tried for the day before and after the printing.
void ExpectPrintedThroughTheSpooler(const std::string& lpdest, bool keptDocument,
                                    std::string (*expected)(const std::string& date)) {
  const char* out = std::getenv("BRAVELLO_SPOOL_OUT");
  if (out == nullptr) GTEST_SKIP() << "no private cupsd (run through with_cupsd.sh)";
  cupsSetServer(nullptr);
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, lpdest.c_str(), nullptr);
  if (dest == nullptr) GTEST_SKIP() << "no queue " << lpdest << " (cups-filters) in the cupsd";
  cupsFreeDests(1, dest);
  const std::string printed = std::string(out) + "/" + lpdest + ".prn";
  std::remove(printed.c_str());
  TempDir club;
  WriteDefaultSettings(club);
  WriteGolfers(club, {MakeGolfer("BIRDIE", "Nicklaus", "Jack", 1), Palmer()});
  PtySession s(kPelwin, club.Path(), {"BRAVELLO_PRINTER_DEVICE=", "LPDEST=" + lpdest});
  ASSERT_TRUE(s.WaitForRow(3, "New User  Registered Member")) << s.Screen();
  const std::string dayBefore = Today();
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "P L A Y E R ' S   M E N U")) << s.Screen();
  s.Type("v");
  ASSERT_TRUE(s.WaitForRow(7, "Please Enter A Password")) << s.Screen();
  s.Type("ace\r");
  ASSERT_TRUE(s.WaitForRow(6, "Last Name : Palmer")) << s.Screen();
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(2, "Record of Arnold Palmer")) << s.Screen();
  s.Type("e");
  ASSERT_TRUE(s.WaitForRow(2, "P L A Y E R ' S   M E N U")) << s.Screen();
  const std::string dayAfter = Today();

  const int job = LastJobOf(lpdest);  // waits for it to be done
  const std::string bytes = keptDocument ? KeptDocument(job) : ReadFileBytes(printed);
  if (dayAfter != dayBefore && bytes != expected(dayBefore)) {
    EXPECT_EQ(bytes, expected(dayAfter));
  } else {
    EXPECT_EQ(bytes, expected(dayBefore));
  }
}

// The default queue, golf, copies raw jobs to its file: the ESC/P bytes as they are.
TEST(PelwinEndToEnd, PrintsTheRecordThroughTheSpoolerByteForByte) {
  ExpectPrintedThroughTheSpooler("golf", false, PalmerGolfListElite);
}

// The generic PDF printer takes documents: the same lines as text, without the ESC/P codes.
TEST(PelwinEndToEnd, PrintsTheRecordThroughTheSpoolerAsTextToAQueueThatTakesDocuments) {
  ExpectPrintedThroughTheSpooler("pdf", true, [](const std::string& date) {
    std::string text = PalmerGolfListElite(date).substr(kEliteSetUp.size() - 2);
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
  });
}

}  // namespace
}  // namespace bravello::test
