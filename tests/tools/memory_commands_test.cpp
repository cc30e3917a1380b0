// What the club's files remember, asked from the command line: bravello explain (a handicap
// step by step, worked out here by hand), golfers --find (accents and case folded) and
// --removed, and history (a golfer's events with the rounds still in the record).
#include <gtest/gtest.h>

#include "data/journal.h"
#include "harness/club.h"
#include "kit/numtext.h"
#include "tool_bench.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// Writes golfer records and journals by hand, runs the explain, golfers and history commands on
// them and compares the printed text with results worked out beforehand. WithRounds fills a
// record's scores and ratings from slot 1 on and stores the handicap it is given without computing
// it, so a case can hold one that its rounds do not give. The golfers in use are in ITEM.001, the
// removed ones in ITEM.099 and the events in ITEM.005; a test writes what it needs of these before
// it calls Run, and the reinstate test also reads them back to see what moved.
GolferRecord WithRounds(GolferRecord g, const std::vector<std::pair<int, float>>& rounds,
                        float handicap) {
  g.totalScores = static_cast<std::int16_t>(rounds.size());
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    g.scores[i + 1] = static_cast<std::int16_t>(rounds[i].first);
    g.ratings[i + 1] = rounds[i].second;
  }
  g.handicap = handicap;
  return g;
}

class MemoryCommands : public ::testing::Test {
 protected:
  void SetUp() override { WriteDefaultSettings(dir); }
  // Puts the directory right after the command's name, so {"explain", "--card", "1"} runs as
  // explain DIR --card 1. The list must hold at least the command, since the insertion point is
  // one past the first element.
  CommandRun Run(std::vector<std::string> args) {
    args.insert(args.begin() + 1, dir.Path());
    return Bravello(args);
  }
  TempDir dir;
};

// Each case worked out by hand: the differentials, which count, the sum, the average and the
// product as single precision gives them (x 0.96 is x 0.959999978542327881).
TEST_F(MemoryCommands, ExplainShowsEachStepAsTheRuleTakesIt) {
  struct Case {
    const char* name;
    GolferRecord golfer;
    std::vector<std::string> lines;
  };
  // Differentials are rounded half to even: 86 - 70.5 = 15.5 gives 16, but 85 - 70.5 = 14.5 gives
  // 14, and 14 x 0.96 = 13.44. With six rounds the lowest two count: the 2, and one of the two 5s.
  // Slot 1 is the newest, so slot 2 wins over slot 4, and (2 + 5) / 2 x 0.96 = 3.36. The imported
  // case stores 12 where its round gives 19.199999, so the command must report both.
  const Case cases[] = {
      {"one round",
       WithRounds(MakeGolfer("ONE", "ONE", "A", 1), {{90, 70.0F}}, 19.199999F),
       {"ONE A, card 1 (record 1 of ITEM.001): 1 score.",
        "   1     90      70              20            20  counts",
        "Of 1 score the lowest 1 differential counts", "Sum 20, average 20 / 1 = 20.",
        ": 19.199999.", "At most 36: 19.199999 stays.", "Handicap 19.199999, shown as 19.20.",
        "The record holds 19.199999, as its scores give."}},
      {"halves to even",
       WithRounds(MakeGolfer("TWO", "TWO", "B", 2), {{86, 70.5F}, {85, 70.5F}}, 13.44F),
       {"   1     86    70.5            15.5            16",
        "   2     85    70.5            14.5            14  counts", "Sum 14, average 14 / 1 = 14.",
        "Handicap 13.44, shown as 13.44."}},
      {"six rounds, equal differentials: the newer counts",
       WithRounds(MakeGolfer("SIX", "SIX", "C", 3),
                  {{80, 70}, {75, 70}, {90, 70}, {75, 70}, {72, 70}, {85, 70}}, 3.36F),
       {"   2     75      70               5             5  counts",
        "   4     75      70               5             5\n",
        "   5     72      70               2             2  counts",
        "Of 6 scores the lowest 2 differentials count", "Sum 7, average 7 / 2 = 3.5.", ": 3.36.",
        "Handicap 3.36"}},
      {"capped",
       WithRounds(MakeGolfer("CAP", "CAP", "D", 4), {{134, 64}}, 36),
       {"Sum 70, average 70 / 1 = 70.", ": 67.2.", "At most 36: capped to 36.",
        "Handicap 36, shown as 36.00."}},
      {"below the rating",
       WithRounds(MakeGolfer("LOW", "LOW", "E", 5), {{60, 64}}, -3.84F),
       {"   1     60      64              -4            -4  counts",
        "Handicap -3.84, shown as -3.84."}},
      {"imported handicap",
       WithRounds(MakeGolfer("IMP", "IMP", "F", 6), {{90, 70}}, 12),
       {"Handicap 19.199999, shown as 19.20.",
        "The record holds 12 (shown as 12.00), not what its scores give"}},
      {"no scores",
       MakeGolfer("NEW", "NEW", "G", 7),
       {"NEW G, card 7 (record 1 of ITEM.001): 0 scores.",
        "No scores: the handicap is worked out only once a score is entered. The record holds "
        "0."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is rewritten with a single golfer for each case, which is why the expected texts
    // say record 1 whatever the card.
    WriteGolfers(dir, {c.golfer});
    CommandRun run = Run({"explain", "--card", std::to_string(c.golfer.cardNumber)});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(Shows(run.out, line)) << "no \"" << line << "\" in\n" << run.out;
    }
  }
  WriteGolfers(dir, {cases[0].golfer});
  CommandRun none = Run({"explain", "--card", "99"});
  // A well-formed card that nobody holds gives status 1; a card that is not a number is a usage
  // error, status 2.
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(Shows(none.err, "no golfer of " + dir.Path() + " has card 99")) << none.err;
  EXPECT_EQ(Run({"explain", "--card", "x"}).status, 2);
}

TEST_F(MemoryCommands, FindFoldsCaseAndAccentsAndTakesCardsAndPasswords) {
  // The names are stored in code page 437. The literals are split before the E because a hex
  // escape takes every hex digit that follows, so "\x90E" would be read as one character.
  WriteGolfers(dir, {MakeGolfer("DOT", "M\x9aLLER",
                                "DOROTH\x90"
                                "E",
                                12),  // MÜLLER DOROTHÉE
                     MakeGolfer("ROAD",
                                "STRA\xe1"
                                "E",
                                "JOS\x90", 4),  // STRAßE JOSÉ
                     MakeGolfer("BOB", "HOPE", "BOB", 7)});
  struct Case {
    const char* text;
    std::vector<std::string> found;  // last names, in file order
  };
  const Case cases[] = {
      {"muller", {"M\u00dcLLER"}},
      {"M\u00fcll", {"M\u00dcLLER"}},
      {"doroth\u00e9e", {"M\u00dcLLER"}},
      {"dorothee muller", {"M\u00dcLLER"}},
      {"strasse", {"STRA\u00dfE"}},
      {"Jos\u00e9", {"STRA\u00dfE"}},
      {"12", {"M\u00dcLLER"}},
      {"dot", {"M\u00dcLLER"}},
      {"o", {"M\u00dcLLER", "STRA\u00dfE", "HOPE"}},
      {"nobody", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandRun run = Run({"golfers", "--find", c.text});
    ASSERT_EQ(run.status, 0) << run.err;
    // All three names are looked for after every search, so a golfer found by mistake fails the
    // case as well as one that is missed.
    for (const char* last : {"M\u00dcLLER", "STRA\u00dfE", "HOPE"}) {
      const bool wanted = std::find(c.found.begin(), c.found.end(), last) != c.found.end();
      EXPECT_EQ(Shows(run.out, last), wanted) << last << " in\n" << run.out;
    }
    if (c.found.empty()) {
      // The text is fixed because "nobody" is the only case without a match; another one would
      // need its own text here.
      EXPECT_EQ(run.out, "No golfer matches \"nobody\".\n");
    }
  }
  // The numbers are the golfers' record numbers in the file.
  CommandRun bob = Run({"golfers", "--find", "hope", "--csv"});
  EXPECT_TRUE(Shows(bob.out, "\n3,BOB,HOPE,BOB,01-15-2026,7,")) << bob.out;
  EXPECT_EQ(Run({"golfers", "--find"}).status, 2);
  EXPECT_TRUE(
      Shows(Run({"golfers", "--find", " "}).err, "golfers: --find needs a text to look for"));
}

TEST_F(MemoryCommands, RemovedListsTheRemovedGolfers) {
  WriteGolfers(dir, {MakeGolfer("ACE", "PALMER", "ARNOLD", 1)});
  // Asked before the test writes ITEM.099: having no removed golfers is an answer, not an error.
  EXPECT_EQ(Run({"golfers", "--removed"}).out, "No removed golfers.\n");
  GolferRecord gone = MakeGolfer("GONE", "GONE", "LONG", 9);
  gone.deleteMark = '*';
  GolferRecord old = MakeGolfer("OLD", "OLDER", "STILL", 3);
  old.deleteMark = '*';
  WriteGolfers(dir, {gone, old}, "ITEM.099");
  CommandRun run = Run({"golfers", "--removed"});
  EXPECT_TRUE(Shows(run.out, "     1 GONE     GONE")) << run.out;
  EXPECT_TRUE(Shows(run.out, "     2 OLD      OLDER")) << run.out;
  EXPECT_FALSE(Shows(run.out, "PALMER"));
  // The search leaves one row, yet it keeps number 2, its place in ITEM.099, which is the number
  // that reinstate --record takes.
  CommandRun found = Run({"golfers", "--removed", "--find", "still", "--csv"});
  EXPECT_TRUE(Shows(found.out, "\n2,OLD,OLDER,STILL,")) << found.out;
  EXPECT_FALSE(Shows(found.out, "GONE"));
}

// A hand-made journal: card 1 comes in, enters 22 rounds (the first two have left the twenty),
// has slot 3 corrected, changes its name; card 2 is removed by a purge.
TEST_F(MemoryCommands, HistoryShowsAGolfersEventsWithTheRoundsStillInTheRecord) {
  auto line = [](const std::string& time, JournalEvent event, int card, const std::string& last) {
    JournalEntry e;
    e.time = time;
    e.program = "PELWIN";
    e.terminal = "tty1";
    e.event = event;
    e.card = card;
    e.lastName = last;
    e.firstName = "ANN";
    return e;
  };
  std::vector<JournalEntry> entries;
  JournalEntry add = line("2026-01-02T09:00:00+01:00", JournalEvent::kAdd, 1, "ROUNDS");
  add.newValue = "01-02-2026";
  entries.push_back(add);
  GolferRecord rounds = MakeGolfer("ANN", "ROUNDS", "ANN", 1);
  for (int i = 1; i <= 22; ++i) {  // round i: score 70 + i on 70
    char time[32];
    std::snprintf(time, sizeof time, "2026-02-%02dT10:00:00+01:00", i);
    JournalEntry e = line(time, JournalEvent::kScore, 1, "ROUNDS");
    // The score names its round: round 3 is 73 and round 22 is 92, so the printed lines can be
    // told apart. The handicaps 1 and 2 are not computed from it.
    e.score = 70 + i;
    e.rating = 70;
    e.handicapBefore = 1;
    e.handicapAfter = 2;
    entries.push_back(e);
  }
  // Slot k holds round 23 - k; slot 3 (round 20, 90) corrected to 80.
  JournalEntry corrected =
      line("2026-03-01T08:00:00+01:00", JournalEvent::kScoreCorrection, 1, "ROUNDS");
  // For a correction, item is the slot. The record will hold 80 there while the journal's round
  // still says 90, so history must take the correction into account to find round 20 in slot 3.
  corrected.item = "3";
  corrected.score = 80;
  corrected.rating = 70;
  corrected.oldValue = "90";
  corrected.newValue = "80";
  entries.push_back(corrected);
  JournalEntry renamed = line("2026-03-02T08:00:00+01:00", JournalEvent::kLastName, 1, "RENAMED");
  renamed.oldValue = "ROUNDS";
  renamed.newValue = "RENAMED";
  entries.push_back(renamed);
  JournalEntry purge = line("2026-03-03T08:00:00+01:00", JournalEvent::kPurge, 2, "GONE");
  purge.program = "MARDEK";
  // A purge keeps golfer counts in its old and new values, not a card or a name: two golfers
  // before, one after.
  purge.oldValue = "2";
  purge.newValue = "1";
  entries.push_back(purge);
  std::string journal = JournalHeaderLine();
  for (const JournalEntry& e : entries) journal += FormatJournalLine(e);
  dir.Write("ITEM.005", journal);
  rounds.lastName.Set("RENAMED");
  rounds.totalScores = 20;
  for (int k = 1; k <= 20; ++k) {
    // The newest round is in slot 1: 70 + 23 - 1 = 92 is round 22, and 70 + 23 - 20 = 73 is round
    // 3. Rounds 1 and 2 have no slot left.
    rounds.scores[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(70 + 23 - k);
    rounds.ratings[static_cast<std::size_t>(k)] = 70;
  }
  rounds.scores[3] = 80;
  rounds.scores[20] = 0;  // changed outside the suite: round 3 is no longer there
  WriteGolfers(dir, {rounds});

  CommandRun run = Run({"history", "--card", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Shows(run.out,
                    "2026-01-02 09:00:00  PELWIN   tty1    card 1 ROUNDS ANN: added, "
                    "start date 01-02-2026\n"))
      << run.out;
  EXPECT_TRUE(Shows(run.out,
                    "2026-02-01 10:00:00  PELWIN   tty1    card 1 ROUNDS ANN: round 71 "
                    "on 70, handicap 1.00 -> 2.00\n"));
  EXPECT_TRUE(Shows(run.out,
                    "2026-02-03 10:00:00  PELWIN   tty1    card 1 ROUNDS ANN: round 73 "
                    "on 70, handicap 1.00 -> 2.00\n"));  // slot 20: the record lost it
  EXPECT_TRUE(Shows(run.out, "round 74 on 70, handicap 1.00 -> 2.00 [in the record, slot 19]\n"));
  EXPECT_TRUE(Shows(run.out, "round 90 on 70, handicap 1.00 -> 2.00 [in the record, slot 3]\n"));
  EXPECT_TRUE(Shows(run.out, "round 92 on 70, handicap 1.00 -> 2.00 [in the record, slot 1]\n"));
  EXPECT_TRUE(Shows(run.out, "score of slot 3 corrected 90 -> 80"));
  EXPECT_TRUE(Shows(run.out, "card 1 RENAMED ANN: last name ROUNDS -> RENAMED\n"));
  EXPECT_FALSE(Shows(run.out, "GONE"));
  // 25 lines are the adding, 22 rounds, the correction and the renaming. 19 brackets are the
  // twenty slots less slot 20, whose score was overwritten with 0.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '['), 19);

  // By any name the golfer had, and from a date on.
  CommandRun since = Run({"history", "--find", "rounds", "--since", "2026-03-01"});
  // The correction and the renaming. The date itself is included, and the old name must find the
  // renaming too, though that entry stands under RENAMED.
  EXPECT_EQ(std::count(since.out.begin(), since.out.end(), '\n'), 2) << since.out;
  CommandRun all = Run({"history"});
  EXPECT_TRUE(Shows(all.out,
                    "MARDEK   tty1    card 2 GONE ANN: removed by a purge (golfers 2 -> "
                    "1)\n"))
      << all.out;
  CommandRun csv = Run({"history", "--card", "1", "--since", "2026-02-22", "--csv"});
  // The file opens with a UTF-8 byte order mark and its lines end in CR LF. The last column is 1
  // for the round found in the record and empty for the events that are not rounds.
  EXPECT_EQ(csv.out,
            "\xEF\xBB\xBF"
            "time,program,terminal,event,card,lastName,firstName,item,score,rating,old,new,"
            "handicapBefore,handicapAfter,inRecord\r\n"
            "2026-02-22T10:00:00+01:00,PELWIN,tty1,score,1,ROUNDS,ANN,,92,70,,,1,2,1\r\n"
            "2026-03-01T08:00:00+01:00,PELWIN,tty1,score-correction,1,ROUNDS,ANN,3,80,70,90,80,"
            ",,\r\n"
            "2026-03-02T08:00:00+01:00,PELWIN,tty1,last-name,1,RENAMED,ANN,,,,ROUNDS,RENAMED,,,"
            "\r\n");
  // A word, a thirteenth month, 29 February of a year that is no leap year, and a month without
  // its leading zero.
  for (const char* date : {"March", "2025-13-01", "2023-02-29", "2026-3-01"}) {
    CommandRun bad = Run({"history", "--since", date});
    EXPECT_EQ(bad.status, 2) << date;
    EXPECT_TRUE(Shows(bad.err, "--since takes a date YYYY-MM-DD")) << bad.err;
  }
  EXPECT_TRUE(Shows(Run({"history", "--since", "2025-13-01"}).err, "that day does not exist"));
  // A card nobody has is refused, as the picture refuses it; a removed golfer's is not.
  CommandRun nobody = Run({"history", "--card", "99"});
  EXPECT_EQ(nobody.status, 1);
  EXPECT_TRUE(Shows(nobody.err,
                    "no golfer has card 99: it is neither in ITEM.001 nor in ITEM.099 "
                    "nor in the journal"))
      << nobody.err;
  // Card 2 appears in neither golfer file, only in the purge entry, and that is enough for it to
  // be known.
  EXPECT_EQ(Run({"history", "--card", "2"}).status, 0);
  // --card and --find each choose the golfer, so giving both is a usage error.
  EXPECT_EQ(Run({"history", "--card", "1", "--find", "x"}).status, 2);
}

TEST_F(MemoryCommands, ReinstatePutsARemovedGolferBackOrSaysWhyNot) {
  GolferRecord ace = MakeGolfer("ACE", "PALMER", "ARNOLD", 1);
  GolferRecord gone = MakeGolfer("GONE", "GONE", "LONG", 9);
  GolferRecord twin1 = MakeGolfer("TWIN1", "TWIN", "ONE", 5);
  GolferRecord twin2 = MakeGolfer("TWIN2", "TWIN", "TWO", 5);
  GolferRecord taken = MakeGolfer("ACE", "OLDER", "ACE", 3);
  // The removed golfers are chosen to collide: the twins share card 5, and the last one has the
  // password of the golfer still in ITEM.001.
  for (GolferRecord* g : {&gone, &twin1, &twin2, &taken}) g->deleteMark = '*';
  WriteGolfers(dir, {ace});
  WriteGolfers(dir, {gone, twin1, twin2, taken}, "ITEM.099");

  struct Refused {
    std::vector<std::string> args;
    std::string message;
  };
  // A bare number is a card, while --record takes a place in ITEM.099. So "4" finds nobody
  // although there is a fourth record, and "5" is ambiguous because two records hold that card.
  const Refused refused[] = {
      {{"3"},
       "OLDER ACE cannot come back: the password is now PALMER ARNOLD's (record 1 of "
       "ITEM.001)"},
      {{"5"},
       "card 5 is on more than one removed golfer: records 2 (TWIN ONE), 3 (TWIN TWO) of "
       "ITEM.099; name one with reinstate --record N"},
      {{"4"}, "no removed golfer of " + dir.Path() + " has card 4"},
      {{"--record", "5"}, "holds 4 removed golfers, no record 5"},
  };
  for (const Refused& r : refused) {
    std::vector<std::string> args = {"golfers", "reinstate"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    CommandRun run = Run(args);
    EXPECT_EQ(run.status, 1) << r.args[0];
    EXPECT_TRUE(Shows(run.err, r.message)) << run.err;
  }
  EXPECT_EQ(ReadGolfers(dir), std::vector<GolferRecord>{ace});
  EXPECT_EQ(Run({"golfers", "reinstate", "x"}).status, 2);

  CommandRun run = Run({"golfers", "reinstate", "--record", "3"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Reinstated TWIN TWO, card 5, as record 2 of " + dir.Path() +
                         "/ITEM.001; 3 removed golfers are left in ITEM.099.\n");
  // The golfer must come back without the deletion mark and otherwise unchanged, appended after
  // the golfers already there.
  twin2.deleteMark = ' ';
  EXPECT_EQ(ReadGolfers(dir), (std::vector<GolferRecord>{ace, twin2}));
  // The records behind the reinstated one move up, so the fourth is now record 3 and earlier
  // record numbers no longer hold.
  EXPECT_EQ(ReadGolfers(dir, "ITEM.099"), (std::vector<GolferRecord>{gone, twin1, taken}));
  JournalContents journal = ParseJournal(dir.Read("ITEM.005"));
  // One entry in all: the refused attempts before it must leave no trace in the journal.
  ASSERT_EQ(journal.entries.size(), 1U);
  EXPECT_EQ(journal.entries[0].event, JournalEvent::kReinstate);
  EXPECT_EQ(journal.entries[0].card, 5);
  EXPECT_EQ(journal.entries[0].lastName, "TWIN");

  WriteGolfers(dir, {gone}, "ITEM.099");
  EXPECT_TRUE(Shows(Run({"golfers", "reinstate", "--record", "2"}).err,
                    "ITEM.099 holds 1 removed golfer, no record 2; nothing was changed"));

  // A full golfer file takes nobody back.
  WriteGolfers(dir, std::vector<GolferRecord>(32767, ace));
  // Card 9 is in ITEM.099 again and collides with nobody, so the full file is the only thing that
  // can stop it.
  CommandRun full = Run({"golfers", "reinstate", "9"});
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(Shows(full.err, "ITEM.001 is full: it holds the 32767 golfers the system keeps"))
      << full.err;
}

// What history shows of lines a person reads: handicaps as the screens show them, each time
// with its offset where they differ; in CSV the exact values, and no text taken for a formula.
TEST_F(MemoryCommands, HistoryShowsHandicapsAndTimesAsPeopleReadThem) {
  auto round = [](const std::string& time, const std::string& last, float before, float after) {
    JournalEntry e;
    e.time = time;
    e.program = "PELWIN";
    e.terminal = "tty1";
    e.event = JournalEvent::kScore;
    e.card = 1;
    e.lastName = last;
    e.firstName = "-x";
    e.score = 90;
    e.rating = 70.3F;
    e.handicapBefore = before;
    e.handicapAfter = after;
    return e;
  };
  // The two rounds lie on either side of the change to summer time: 01:30 at +01:00 and 03:30 at
  // +02:00 are one hour apart, not two. Their offsets differ, so both are printed; with a single
  // offset, as in the longer history test, it is left out.
  std::string journal =
      JournalHeaderLine() +
      FormatJournalLine(round("2026-03-29T01:30:00+01:00", "=cmd", 27.84F, 10.56F)) +
      FormatJournalLine(round("2026-03-29T03:30:00+02:00", "=cmd", 10.56F, -3.5F)) +
      "not a journal line\n";
  dir.Write("ITEM.005", journal);
  CommandRun run = Run({"history", "--card", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "2026-03-29 01:30:00 +01:00  PELWIN   tty1    card 1 =cmd -x: round 90 on 70.3, "
            "handicap 27.84 -> 10.56\n"
            "2026-03-29 03:30:00 +02:00  PELWIN   tty1    card 1 =cmd -x: round 90 on 70.3, "
            "handicap 10.56 -> -3.50\n");
  // The note about the unreadable line goes to standard error, so the output itself holds nothing
  // but events.
  EXPECT_EQ(run.err,
            "bravello: note: 1 line of ITEM.005 is not a journal line and is left out (bravello "
            "check names them)\n");
  CommandRun csv = Run({"history", "--card", "1", "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // An apostrophe goes before texts that start with = or -, which a spreadsheet would take for a
  // formula. Numbers get none, so the handicap -3.5 below stays a number. The values are the
  // shortest exact ones, not rounded to two decimals.
  EXPECT_TRUE(
      Shows(csv.out, "\r\n2026-03-29T01:30:00+01:00,PELWIN,tty1,score,1,'=cmd,'-x,,90,70.3,,," +
                         ShortestReal(27.84F) + "," + ShortestReal(10.56F) + ",\r\n"))
      << csv.out;
  EXPECT_TRUE(Shows(csv.out, ",'-x,,90,70.3,,," + ShortestReal(10.56F) + ",-3.5,\r\n")) << csv.out;

  // A text of the journal reaches the terminal as text, whoever wrote it there.
  dir.Write("ITEM.005", JournalHeaderLine() + FormatJournalLine(round("2026-03-29T01:30:00+01:00",
                                                                      "\x1b]0;owned\x07", 1, 2)));
  // The name holds the escape sequence that sets a terminal's title. Its control bytes must come
  // out as the visible signs code page 437 has for them, an arrow for 0x1b and a bullet for 0x07,
  // with no raw escape left.
  CommandRun planted = Run({"history", "--card", "1"});
  EXPECT_TRUE(Shows(planted.out, "card 1 \u2190]0;owned\u2022 -x: round 90")) << planted.out;
  EXPECT_EQ(planted.out.find('\x1b'), std::string::npos);
}

TEST_F(MemoryCommands, HistoryOfAClubWithoutAJournal) {
  // A missing ITEM.005 is a normal state of a club, so the command explains it on standard output
  // and succeeds.
  CommandRun run = Run({"history"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "No events: " + dir.Path() + " has no journal yet.\n");
}

}  // namespace
}  // namespace bravello::test
