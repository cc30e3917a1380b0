/*
 * Checks how ShowRecord lays out one golfer and how BrowseRecords moves through the file. The
 * layout tests pass a record straight to ShowRecord and read the screen afterwards. The browsing
 * tests store golfers first, queue keys with a Look after the interesting ones, and compare the
 * names and position lines gathered in Seen once the run is over. Marking and correcting are
 * reached through hooks, which the tests replace with recorders.
 */
#include "records/browse.h"

#include <gtest/gtest.h>

#include "records/record_view.h"
#include "records/records_club.h"

namespace bravello::test {
namespace {

// Slots 1 and 11 head the left and right score columns. Slot 11 is filled although the total is 3,
// which shows that the display does not stop at the total.
GolferRecord Scored() {
  GolferRecord r = MakeGolfer("ABC", "SMITH", "JOHN", 7);
  r.totalScores = 3;
  r.scores[1] = 85;
  r.ratings[1] = 70.5F;
  r.scores[11] = -4;
  // 72.25 is exact in binary, so this is a true tie: rounding to even would show 72.2.
  r.ratings[11] = 72.25F;  // exactly halfway: shown rounded away from zero
  r.handicap = 13.44F;
  return r;
}

TEST(ShowRecordTest, ManagersLayout) {
  RecordsClub c(kMardek);
  c.Run([](Module& m) {
    m.currentPassword = "ABC";
    ShowRecord(m, Scored());
  });
  EXPECT_EQ(c.Text(5, 4, 3), "\xC9\xCD\xCD");
  EXPECT_EQ(c.Text(6, 8, 17), " Password   : ABC");
  EXPECT_EQ(c.Text(6, 41, 31), " Last Name : SMITH             ");
  EXPECT_EQ(c.Text(7, 8, 24), " Date       : 01-15-2026");
  EXPECT_EQ(c.Text(7, 41, 25), " First Name: JOHN        ");
  EXPECT_EQ(c.Text(8, 8, 17), " Card Number:  7 ");
  EXPECT_EQ(c.Text(8, 41, 26), " Total Scores to date:  3 ");
  EXPECT_EQ(c.Text(9, 5, 70), " " + std::string(68, '-') + " ");
  EXPECT_EQ(c.Text(10, 5, 33), "Score  1: 85  Course Rating: 70.5");
  // The sign takes the place of the blank that stands before a positive number, as in " 85" above.
  EXPECT_EQ(c.Text(10, 42, 33), "Score 11:-4   Course Rating: 72.3");
  // Slots without a score are still printed, as 0 and 0.0.
  EXPECT_EQ(c.Text(19, 5, 33), "Score 10: 0   Course Rating:  0.0");
  EXPECT_EQ(c.Text(19, 42, 33), "Score 20: 0   Course Rating:  0.0");
  EXPECT_EQ(c.Text(20, 7, 26), "Current Handicap is: 13.44");
  EXPECT_EQ(c.Text(20, 43, 21), "Total Scores are:  3 ");
  const Cell& cell = c.p.At(20, 7);
  EXPECT_EQ(cell.fg, 1);
  EXPECT_EQ(cell.bg, 3);
  EXPECT_EQ(c.p.At(22, 6).ch, 219);  // the shadow under the box
}

TEST(ShowRecordTest, PlayersLayoutHidesThePassword) {
  RecordsClub c(kPelwin);
  c.Run([](Module& m) {
    m.currentPassword = "ABC";
    ShowRecord(m, Scored());
  });
  // 24 characters and 9 blanks cover columns 8 to 40, right up to the last name's label in column
  // 41.
  EXPECT_EQ(c.Text(6, 8, 33), " Password   :           " + std::string(9, ' '));
  EXPECT_FALSE(c.Shows("ABC"));
  EXPECT_EQ(c.Text(10, 5, 33), "Score  1: 85  Course Rating: 70.5");
}

// Three golfers stored out of password order.
void WriteThree(const RecordsClub& c) {
  // By password the order is ALPHA, BRAVO, CHARLIE, so the last names must come as ADAMS, BAKER,
  // CHARLES; file order would start with CHARLES.
  WriteGolfers(c.p.dir,
               {MakeGolfer("CHARLIE", "CHARLES", "C", 1), MakeGolfer("ALPHA", "ADAMS", "A", 2),
                MakeGolfer("BRAVO", "BAKER", "B", 3)});
}

// Captures the shown golfer's last name and the position line at each wait.
struct Seen {
  // Seven cells from column 54, just after the label, so shorter names keep trailing blanks:
  // "ADAMS  ".
  std::vector<std::string> names;
  std::vector<std::string> lines;
};

// The check runs later, inside c.Run, and holds references: both the club and seen must live until
// that run ends.
void Look(RecordsClub& c, Seen& seen) {
  c.keys().Then([&c, &seen] {
    seen.names.push_back(c.Text(6, 54, 7));
    seen.lines.push_back(c.Text(22, 28, 24));
  });
}

TEST(BrowseTest, PasswordOrderWithWrapAtBothEnds) {
  RecordsClub c(kMardek);
  WriteThree(c);
  Seen seen;
  Look(c, seen);
  for (int i = 0; i < 3; ++i) {
    c.keys().Ext(scan::kPgDn);
    Look(c, seen);
  }
  // The third PgDn wrapped from the last golfer to the first; this PgUp wraps back to the last.
  c.keys().Ext(scan::kPgUp);
  Look(c, seen);
  c.keys().Type("q");
  c.Run([](Module& m) { BrowseRecords(m, m.recordBuffer); });
  EXPECT_TRUE(c.returned);
  EXPECT_EQ(seen.names,
            (std::vector<std::string>{"ADAMS  ", "BAKER  ", "CHARLES", "ADAMS  ", "CHARLES"}));
  // Centred between 25 and 55, with two blanks after the colon and after "of".
  EXPECT_EQ(seen.lines[0], " Record Number:  1 of  3");
  EXPECT_EQ(seen.lines[2], " Record Number:  3 of  3");
  // The menu paints nothing after the return, so the last golfer shown is still on the screen.
  EXPECT_EQ(c.Text(6, 8, 21), " Password   : CHARLIE");
  EXPECT_EQ(c.Row(3).substr(2, 34), "PgUp=Prev  PgDn=Next  Mark  Unmark");
  EXPECT_EQ(c.p.At(22, 29).fg, 6);
  EXPECT_EQ(c.p.At(22, 29).bg, 0);
}

TEST(BrowseTest, OneRecordStaysOnItself) {
  for (std::uint8_t key : {scan::kPgDn, scan::kPgUp}) {
    RecordsClub c(kPelwin);
    WriteGolfers(c.p.dir, {MakeGolfer("ONLY", "ONE", "O")});
    Seen seen;
    c.keys().Ext(key);
    Look(c, seen);
    c.keys().Esc();
    c.Run([](Module& m) { BrowseRecords(m, m.recordBuffer); });
    ASSERT_EQ(seen.lines.size(), 1U);
    EXPECT_EQ(seen.names[0], "ONE    ");
    // The player's line has no leading blank and is centred between 26 and 54.
    EXPECT_EQ(seen.lines[0], "Record Number:  1 of  1\xDB");
    EXPECT_EQ(c.Text(6, 8, 24), " Password   :           ");
  }
}

TEST(BrowseTest, OtherKeysGiveMessageEightAndAFreshStart) {
  const KeyEvent others[] = {ExtKey(scan::kUp),
                             ExtKey(scan::kDown),
                             ExtKey(scan::kLeft),
                             ExtKey(scan::kRight),
                             ExtKey(scan::kHome),
                             ExtKey(scan::kEnd),
                             Key('x'),
                             Key('m')};
  // The m is among them because the player's program has no marking.
  for (const KeyEvent& key : others) {
    RecordsClub c(kPelwin);
    WriteThree(c);
    bool message = false;
    Seen seen;
    // PgDn first moves to BAKER; seeing ADAMS after the message then proves a restart, not a kept
    // position.
    c.keys().Ext(scan::kPgDn).Press(key).Then([&] {
      message = ShowsMessage(c, " You have made an improper selection !");
    });
    CloseMessage(c.keys());
    Look(c, seen);
    c.keys().Esc();
    c.Run([](Module& m) { BrowseRecords(m, m.recordBuffer); });
    EXPECT_TRUE(message) << key.Code().size();
    EXPECT_EQ(seen.names[0], "ADAMS  ");
    // The header is drawn afresh: the message box is gone.
    EXPECT_EQ(c.Row(18).find("improper"), std::string::npos);
  }
}

TEST(BrowseTest, ManagersKeysReachTheHooks) {
  RecordsClub c(kMardek);
  WriteThree(c);
  std::vector<std::string> calls;
  bool saved = false;
  BrowseHooks hooks;
  // One hook serves both m and u, so it must read lastKey to tell them apart; the key arrives
  // there in upper case.
  hooks.markRecord = [&](Module& m, GolferRecord& r) {
    calls.push_back(m.kit.lastKey + r.lastName.Trimmed());
  };
  hooks.correctScores = [&](Module&, GolferRecord& r) {
    calls.push_back("C" + r.lastName.Trimmed());
    // The result decides where browsing goes on: true restarts at the first golfer, false stays on
    // the current one.
    return saved;
  };
  Seen seen;
  c.keys().Ext(scan::kPgDn).Type("m");
  Look(c, seen);  // marking keeps the position
  c.keys().Type("u").Type("c");
  Look(c, seen);  // an abandoned correction keeps it too
  // The flag has to change from within the script. A plain assignment here would take effect
  // before the run and make the first correction count as saved too.
  c.keys().Then([&] { saved = true; }).Type("c");
  Look(c, seen);  // a saved one goes back to the first
  c.keys().Esc();
  c.Run([&](Module& m) { BrowseRecords(m, m.recordBuffer, hooks); });
  EXPECT_EQ(calls, (std::vector<std::string>{"MBAKER", "UBAKER", "CBAKER", "CBAKER"}));
  EXPECT_EQ(seen.names, (std::vector<std::string>{"BAKER  ", "BAKER  ", "ADAMS  "}));
}

TEST(BrowseTest, ManagerWithoutHooksRefusesMarkAndCorrect) {
  RecordsClub c(kMardek);
  WriteThree(c);
  int messages = 0;
  for (char key : {'m', 'u', 'c'}) {
    // Each refusal restarts at the first golfer, so PgDn is pressed anew for each key.
    c.keys().Ext(scan::kPgDn).Type(std::string(1, key)).Then([&] {
      if (ShowsMessage(c, " You have made an improper selection !")) ++messages;
    });
    CloseMessage(c.keys());
  }
  c.keys().Esc();
  c.Run([](Module& m) { BrowseRecords(m, m.recordBuffer); });
  EXPECT_EQ(messages, 3);
}

// With no golfer to show, the message needs one key and the operation then returns to the menu.
TEST(BrowseTest, EmptyFileEndsWithMessageThree) {
  RecordsClub c(kMardek);
  bool message = false;
  c.keys()
      .Then([&] { message = ShowsMessage(c, " Your  PASSWORD  was not found !  Try again !"); })
      .Type(" ");
  c.Run([](Module& m) { BrowseRecords(m, m.recordBuffer); });
  EXPECT_TRUE(message);
  EXPECT_TRUE(c.returned);
}

}  // namespace
}  // namespace bravello::test
