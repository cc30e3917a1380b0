/*
 * Runs PrintGolferRecord against a headless machine and compares what reaches the printer and the
 * screen with text typed out by hand. Keys are queued on the machine before Run, and callbacks
 * queued with Then read the screen between keys, before later output replaces it. PrintRun
 * supplies the menu that prints once and then only waits for keys. The tests cover the four list
 * keys, leaving without printing, a wrong key, the screen left behind and printer failures.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "platform/errors.h"
#include "player/print_record.h"
#include "printout_fixture.h"

namespace bravello::test {
namespace {

// The date has to be the one the headless machine gives during a run, because whole printouts are
// compared.
const std::vector<std::string> kHeadLines = PalmerHeadLines("12-22-2026");
const std::vector<std::string>& kEmptySlotLines = EmptySlotLines();
const std::string& kElite = kEliteSetUp;
const std::string& kCondensed = kCondensedSetUp;

// Runs the player's module with a main menu that prints `record` as the golfer who typed
// `password`, and then waits for keys.
struct PrintRun {
  // The printed password comes from `password`, through currentPassword, and not from the record:
  // Palmer() holds ACE, yet a run given SECRET8X prints SECRET8X.
  explicit PrintRun(GolferRecord r, std::string pw = "ACE") : record(r), password(std::move(pw)) {
    WriteDefaultSettings(p.dir);
  }
  // The loop over GetKey has no exit of its own, so the run ends from inside GetKey. Only the
  // first entry prints; a later entry to the menu goes straight to waiting for keys.
  void Run() {
    p.Run([this](Module& m) {
      ArmMainMenuTraps(m);
      if (++entries == 1) {
        m.currentPassword = password;
        std::unique_ptr<PrinterJob> job = m.machine().OpenPrinter();
        PrintGolferRecord(m, record, *job);
        // Reached only when PrintGolferRecord comes back normally. A printer error leaves by
        // another way and the flag stays false, which the failure test relies on.
        returned = true;
      }
      for (;;) GetKey(m.kit);
    });
  }
  Program p{kPelwin};
  GolferRecord record;
  std::string password;
  int entries = 0;
  bool returned = false;
};

// The whole output is compared, so an extra blank line or trailing space fails. A lower-case e has
// to work like E, and no form feed may follow the list.
TEST(PrintoutTest, GolfListOfARecordWithNoScores) {
  PrintRun run(Palmer());
  run.p.machine.Type("e");
  run.Run();
  EXPECT_TRUE(run.returned);
  std::vector<std::string> all = kHeadLines;
  all.insert(all.end(), kEmptySlotLines.begin(), kEmptySlotLines.end());
  EXPECT_EQ(run.p.machine.printed, kElite + Lines(all));
  EXPECT_EQ(run.p.machine.printJobs, 1);
  EXPECT_EQ(run.p.machine.printed.find('\f'), std::string::npos);
}

// Slots are counted from 1, and each printed line pairs slot i with slot i + 10. That is why the
// values in slots 1 and 11 are sought on one line, and slot 10 beside the untouched slot 20.
TEST(PrintoutTest, ScoresRatingsAndAFullHandicap) {
  GolferRecord r = Palmer();
  r.handicap = 36.0F;
  r.totalScores = 12;
  r.scores[1] = 85;
  r.ratings[1] = 70.3F;
  r.scores[10] = 100;
  r.ratings[10] = 69.95F;  // stored below 69.95: shows 69.9
  r.scores[11] = 9;
  r.ratings[11] = 72.25F;  // exact: rounds away from zero to 72.3
  PrintRun run(r);
  run.p.machine.Type("C");
  run.Run();
  const std::string& out = run.p.machine.printed;
  ASSERT_EQ(out.substr(0, kCondensed.size()), kCondensed);
  EXPECT_NE(out.find("\r\n    Card Number :  7                    Current Handicap: 36.00\r\n"),
            std::string::npos);
  EXPECT_NE(
      out.find("\r\n    Total Scores: 12                    Current Date    : 12-22-2026\r\n"),
      std::string::npos);
  EXPECT_NE(
      out.find("\r\n   Score  1: 85  Course Rating: 70.3    Score 11: 9   Course Rating: 72.3\r\n"),
      std::string::npos);
  EXPECT_NE(
      out.find("\r\n   Score 10: 100 Course Rating: 69.9    Score 20: 0   Course Rating:  0.0\r\n"),
      std::string::npos);
}

// Both set-up strings are six bytes long, two escape sequences of two bytes and a line end, so the
// first six bytes tell elite from condensed. E and C print the password and the score lines; L and
// N print neither.
TEST(PrintoutTest, EliteAndCondensedKeysOfBothLists) {
  struct Case {
    char key;
    const std::string& setUp;
    bool withPasswords;
  };
  const Case cases[] = {
      {'E', kElite, true}, {'L', kElite, false}, {'C', kCondensed, true}, {'N', kCondensed, false}};
  for (const Case& c : cases) {
    PrintRun run(Palmer(), "SECRET8X");
    run.p.machine.Press(Key(c.key));
    run.Run();
    const std::string& out = run.p.machine.printed;
    ASSERT_EQ(out.substr(0, 6), c.setUp) << c.key;
    std::vector<std::string> head = kHeadLines;
    if (c.withPasswords) {
      // Index 4 is the fifth line. The padding shrinks as the password grows, so Last Name stays
      // in its column.
      head[4] = "    Password    : SECRET8X              Last Name       : Palmer            ";
      EXPECT_EQ(out.size(), 6 + Lines(head).size() + Lines(kEmptySlotLines).size()) << c.key;
    } else {
      // The list without passwords: the label alone, and nothing after line 9.
      head[4] = "    Password    :                       Last Name       : Palmer            ";
      EXPECT_EQ(out, c.setUp + Lines(head)) << c.key;
      EXPECT_EQ(out.find("SECRET8X"), std::string::npos) << c.key;
    }
  }
}

// The rows are read while the print screen waits for its key, and Esc follows only afterwards.
TEST(PrintScreenTest, TitleBoxesAndLeavingWithoutPrinting) {
  PrintRun run(Palmer());
  std::string title, elite, caution;
  run.p.machine.Then([&] {
    title = run.p.Row(2);
    elite = run.p.Row(7);
    caution = run.p.Row(17);
  });
  run.p.machine.Esc();
  run.Run();
  EXPECT_TRUE(run.returned);
  EXPECT_EQ(run.p.machine.printed, "");
  // "Record of Arnold Palmer" centred between 14 and 66.
  EXPECT_EQ(title.substr(27, 23), "Record of Arnold Palmer");
  EXPECT_EQ(run.p.Text(3, 3, 26), "ELite mode  CoNdensed mode");
  EXPECT_EQ(elite.substr(20, 37), "  Press <E> for elite mode  (12 CPI) ");
  // The 14 characters are three of the frame, ten of " CAUTION: " and one more of the frame. The
  // space after \xDD also ends the hex escape, which would otherwise take in the C.
  EXPECT_EQ(caution.substr(21, 14), "\xC9\xCD\xDD CAUTION: \xDE");
}

TEST(PrintScreenTest, AnotherKeyGivesMessageEightThenTheScreenAgain) {
  PrintRun run(Palmer());
  std::string message;
  run.p.machine.Type("x").Then([&] { message = run.p.Row(18); });
  run.p.machine.Type(" ").Type("q");  // closes the message, then Q leaves
  run.Run();
  EXPECT_NE(message.find("You have made an improper selection !"), std::string::npos);
  EXPECT_EQ(run.p.machine.printed, "");
  EXPECT_TRUE(run.returned);
}

// Rows 1 to 3 stay out of the check. Both character and background are tested, since a blank on a
// coloured background would still show.
TEST(PrintScreenTest, PrintingLeavesTheScreenBlack) {
  PrintRun run(Palmer());
  run.p.machine.Type("L");
  run.Run();
  // The menu after the printout waits on a black screen but for the clock of GetKey.
  const TextPage& page = run.p.machine.lastPage;
  for (int row = 4; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(page.At(row, col).ch, ' ') << row << "," << col;
      ASSERT_EQ(page.At(row, col).bg, 0) << row << "," << col;
    }
  }
}

// Each error number gets a fresh run, so `started` holds the handover of that run alone.
TEST(PrintFailureTest, APrinterFailureGoesToTheErrorTrapAndTheManagersModule) {
  for (int number : {err::kDeviceTimeout, err::kDeviceFault, err::kOutOfPaper, err::kDeviceIO}) {
    PrintRun run(Palmer());
    // PrintRun, unlike PlayerClub, puts no programs in the directory, so the one handed over to is
    // made here.
    std::ofstream(run.p.dir.File("MARDEK")) << "#!/bin/sh\n";
    ::chmod(run.p.dir.File("MARDEK").c_str(), 0755);
    run.p.machine.printerFailure = number;
    std::string error;
    // The error text is read before the space that dismisses it.
    run.p.machine.Type("E").Then([&] { error = run.p.Row(10); });
    run.p.machine.Type(" ");
    run.Run();
    EXPECT_FALSE(run.returned);
    EXPECT_NE(error.find("detected error #:  " + std::to_string(number)), std::string::npos)
        << error;
    ASSERT_EQ(run.p.machine.started.size(), 1U);
    EXPECT_EQ(run.p.machine.started[0], run.p.dir.File("MARDEK"));
  }
}

}  // namespace
}  // namespace bravello::test
