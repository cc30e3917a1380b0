// bravello golfers import of CSV files as spreadsheets write them: byte order marks,
// separators, line ends, quoting, subsets and orders of columns, dates, missing numbers,
// characters in and out of code page 437; and what a line may hold.
#include <gtest/gtest.h>

#include "data/golfer_file.h"
#include "data/journal.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "platform/posix_filesystem.h"
#include "records/handicap.h"
#include "today.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// What a golfer came in as, in the terms of the listing: plain password, names in UTF-8, the
// start date, card number, rounds and the handicap as the screens show it.
struct Golfer {
  std::string password, lastName, firstName, startDate;
  int card = 0;
  int rounds = 0;
  // Kept as masked text, not as a float, so the comparison is on the two decimals shown: 0 is "
  // 0.00" with its leading blank and -3.4 is "-3.40".
  std::string handicap;

  // Compares all seven members in order, which lets EXPECT_EQ compare whole vectors of golfers.
  friend bool operator==(const Golfer&, const Golfer&) = default;
  // GoogleTest finds this operator when it prints a mismatch; without it a failure would show the
  // raw bytes of the struct.
  friend std::ostream& operator<<(std::ostream& o, const Golfer& g) {
    return o << g.password << "|" << g.lastName << "|" << g.firstName << "|" << g.startDate << "|"
             << g.card << "|" << g.rounds << "|" << g.handicap;
  }
};

// Turns a stored record into the form the tables expect: LowerPassword gives the plain password,
// the padding of the names is trimmed, and code page 437 becomes UTF-8. The values fill Golfer by
// position, so their order must follow the declaration of its members.
Golfer Seen(const GolferRecord& r) {
  return {Cp437ToUtf8(LowerPassword(r.password)),
          Cp437ToUtf8(r.lastName.Trimmed()),
          Cp437ToUtf8(r.firstName.Trimmed()),
          r.startDate.Text(),
          r.cardNumber,
          r.totalScores,
          FormatMask("##.##", r.handicap)};
}

class ImportDialectsTest : public ::testing::Test {
 protected:
  // Runs before each test on a fresh tree. A fatal failure here keeps the test's body from
  // running, so the tests can rely on an existing club without golfers.
  void SetUp() override { ASSERT_EQ(Bravello({"init", Club()}).status, 0); }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  // Writes the text byte for byte to in.csv, beside the club directory and not in it, so a
  // snapshot of "club" does not contain the input. The options follow the file name on the command
  // line. The status is left to the caller, since many tests expect a refusal.
  CommandRun Import(const std::string& csv, std::vector<std::string> options = {}) {
    tree.Write("in.csv", csv);
    std::vector<std::string> args = {"golfers", Club(), "import", tree.Path("in.csv")};
    args.insert(args.end(), options.begin(), options.end());
    return Bravello(args);
  }
  // Reads the golfer file directly, not through a command of the program, and returns the records
  // in file order.
  std::vector<Golfer> Golfers() {
    std::string bytes = tree.Read("club/ITEM.001");
    std::vector<Golfer> out;
    // Steps through records of 186 bytes: a file of 372 bytes gives the offsets 0 and 186. The
    // bound keeps the span below inside the buffer; a shorter rest at the end would be passed over
    // without a failure.
    for (std::size_t at = 0; at + 186 <= bytes.size(); at += 186) {
      out.push_back(Seen(DecodeGolfer(std::span<const std::uint8_t, 186>(
          reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, 186))));
    }
    return out;
  }
  // Lets the next case of a table start at record 1 and card 1. The journal is not reset, and need
  // not be: after the case that stores card 40, the next one still expects cards 1 and 2.
  void Empty() { tree.Write("club/ITEM.001", ""); }
  TempTree tree;
};

// Runs each text through a real import and compares the complete list of golfers, so a golfer too
// many, one missing or a changed order fails as well as a wrong field.
TEST_F(ImportDialectsTest, EachDialectGivesItsGolfers) {
  // A golfer whose line gives no startDate is expected to have started today.
  const std::string today = tool::TodayText();
  // One round of 90 on 70: a differential of 20, a handicap of 19.20.
  struct Case {
    // Printed with a failure, as the cases share the same assertions.
    const char* name;
    std::string csv;
    std::vector<std::string> options;
    // In the order of the lines in the file, which is also the order of the records.
    std::vector<Golfer> golfers;
  };
  const std::vector<Case> cases = {
      {"byte order mark, commas, CR LF",
       "\xEF\xBB\xBFpassword,lastName,firstName\r\nAB,Smith,Jo\r\nCD,Brown,Al\r\n",
       {},
       {{"AB", "Smith", "Jo", today, 1, 0, " 0.00"}, {"CD", "Brown", "Al", today, 2, 0, " 0.00"}}},
      {"semicolons and decimal commas, quoted separators",
       "password;lastName;firstName;score1;rating1\nAB;\"Smith; Jr.\";Jo;90;70,0\n",
       {},
       {{"AB", "Smith; Jr.", "Jo", today, 1, 1, "19.20"}}},
      {"tabs, other separators quoted or not",
       "password\tlastName\tfirstName\tstartDate\nAB\t\"Smith, Jr.; III\"\tJo;Al\t2021-04-01\n",
       {},
       {{"AB", "Smith, Jr.; III", "Jo;Al", "04-01-2021", 1, 0, " 0.00"}}},
      {"commas inside quotes, LF only, a lone CR",
       "password,lastName,firstName\rAB,\"Smith, Jr.\",Jo\n",
       {},
       {{"AB", "Smith, Jr.", "Jo", today, 1, 0, " 0.00"}}},
      {"a subset of columns in another order, names in any case",
       "FIRSTNAME,Handicap,PassWord,lastname,CardNumber\nJo,12.5,AB,Smith,40\n",
       {},
       {{"AB", "Smith", "Jo", today, 40, 0, "12.50"}}},
      {"dates in the stored form and in ISO 8601",
       "password,lastName,firstName,startDate\nAB,S,J,03-02-2023\nCD,B,A,2024-02-29\n",
       {},
       {{"AB", "S", "J", "03-02-2023", 1, 0, " 0.00"},
        {"CD", "B", "A", "02-29-2024", 2, 0, " 0.00"}}},
      {"missing numbers take a new golfer's values, the handicap the rule's",
       "recordNumber,password,lastName,firstName,cardNumber,totalScores,handicap,lastScore,"
       "lastRating,score1,rating1,score2,rating2\n"
       ",AB,S,J,,,,,,90,70,,\n"
       "9,CD,B,A,7,2,,,,85,70.5,86,70.5\n",
       {},
       {{"AB", "S", "J", today, 8, 1, "19.20"}, {"CD", "B", "A", today, 7, 2, "13.44"}}},
      {"a handicap that agrees as people write it",
       "password,lastName,firstName,handicap,score1,rating1\nAB,S,J,19.2,90,70\n",
       {},
       {{"AB", "S", "J", today, 1, 1, "19.20"}}},
      {"a handicap alone, brought over from another system",
       "password,lastName,firstName,handicap\nAB,S,J,-3.4\n",
       {},
       {{"AB", "S", "J", today, 1, 0, "-3.40"}}},
      {"a handicap the scores contradict, kept by choice",
       "password,lastName,firstName,handicap,score1,rating1\nAB,S,J,2.5,90,70\n",
       {"--keep-handicaps"},
       {{"AB", "S", "J", today, 1, 1, " 2.50"}}},
      {"accents of code page 437",
       "password,lastName,firstName\nAB,M\u00fcller,Jos\u00e9\n",
       {},
       {{"AB", "M\u00fcller", "Jos\u00e9", today, 1, 0, " 0.00"}}},
      {"accents outside it, transliterated",
       "password,lastName,firstName\nAB,Erd\u0151s,\u0141ukasz\n\u0141\u0130,Dvo\u0159\u00e1k,"
       "Anton\u00edn\n",
       {"--transliterate"},
       {{"AB", "Erdos", "Lukasz", today, 1, 0, " 0.00"},
        {"LI", "Dvor\u00e1k", "Anton\u00edn", today, 2, 0, " 0.00"}}},
      {"texts kept from being formulas come back as they were",
       "password,lastName,firstName\n'-5,'=Smith,'@Jo\n",
       {},
       {{"-5", "=Smith", "@Jo", today, 1, 0, " 0.00"}}},
      {"a spreadsheet's empty rows and columns",
       "password,lastName,firstName,,\nAB,S,J,,\n,,,,\n\n",
       {},
       {{"AB", "S", "J", today, 1, 0, " 0.00"}}},
  };
  for (const Case& c : cases) {
    // Must come before the import, or the golfers of the previous case would appear in the list
    // and take the first card numbers.
    Empty();
    CommandRun run = Import(c.csv, c.options);
    // Ends the whole test at the first refused case, because the list of golfers would then say
    // nothing; the comparison after it lets the remaining cases run.
    ASSERT_EQ(run.status, 0) << c.name << "\n" << run.err;
    EXPECT_EQ(Golfers(), c.golfers) << c.name;
  }
}

// Each case must be refused with status 1, name its faults on the error output and store nothing.
// Faults of one line are joined by "; " after a single "line N:".
TEST_F(ImportDialectsTest, EveryBadFieldOfALineIsNamed) {
  // Twelve columns, so a line under this header needs eleven commas. In "AB,S,J,,,2.5,,,90,70,,"
  // the 2.5 is the sixth field, handicap, and 90 and 70 are the ninth and tenth, score1 and
  // rating1.
  const std::string head =
      "password,lastName,firstName,startDate,cardNumber,handicap,lastScore,lastRating,score1,"
      "rating1,score2,rating2\n";
  struct Case {
    const char* name;
    std::string csv;
    std::vector<std::string> options;
    // Pieces that must occur somewhere in the error output, not the whole of it; a case with
    // several bad lines has a piece for each.
    std::vector<std::string> messages;
  };
  // The UTF-16 text is given its length of 12, since a string made from the bare literal would end
  // at the first zero byte. In the case of different round lengths, 40 fits 9 holes and 72 fits
  // 18, so slot 1 is named; 60 with 40 is a round of 9 holes and slot 2 is not. 3e38 still fits a
  // float and fails on the limits, while 1e39 does not fit at all; --keep-handicaps lifts neither
  // check.
  const std::vector<Case> cases = {
      {"a character outside code page 437",
       "password,lastName,firstName\nAB,Erd\u0151s,J\n",
       {},
       {"line 2: lastName holds \"\u0151\", not a character of the screen (code page 437); "
        "--transliterate takes the nearest"}},
      {"a character with no near one",
       "password,lastName,firstName\nAB,\u5f20,J\n",
       {"--transliterate"},
       {"line 2: lastName holds \"\u5f20\", which has no near character"}},
      {"a score and a rating of different round lengths",
       head + "AB,S,J,,,,,,40,72,60,40\n",
       {},
       {"line 2: score1 40 and rating1 72 are not of one round (9 holes take scores of 28 to 68 "
        "with ratings of 26 to 44, 18 holes 54 to 134 with 64 to 84)"}},
      {"dates in other forms",
       head + "AB,S,J,3/2/2023,,,,,,,,\nCD,S,J,<script>,,,,,,,,\nEF,S,J,02-30-2023,,,,,,,,\n",
       {},
       {"line 2: startDate \"3/2/2023\" is not a date", "line 3: startDate \"<script>\" is not",
        "line 4: startDate \"02-30-2023\" is a day that does not exist"}},
      {"a day that does not exist, in either form",
       head + "AB,S,J,2023-02-29,,,,,,,,\nCD,S,J,13-01-2023,,,,,,,,\n",
       {},
       {"line 2: startDate \"2023-02-29\" is a day that does not exist",
        "line 3: startDate \"13-01-2023\" is a day that does not exist"}},
      // Nothing of the file reaches the terminal as a code: a control code shows as its glyph,
      // what has none as an escape.
      {"control codes in a column's name and a date",
       "password,lastName,firstName,\x1b[2J\x1b]0;x\x07\nAB,S,J,\n",
       {},
       {"column 4 \"\u2190[2J\u2190]0;x\u2022\" is not a field of a golfer"}},
      {"control codes in a date",
       head + "AB,S,J,\x1b[31m\xff,,,,,,,,\n",
       {},
       {"line 2: startDate \"\u2190[31m\\xFF\" is not a date"}},
      {"a tab and a C1 control code in names, also with --transliterate",
       "password,lastName,firstName\nAB,S\tT,J\xc2\x9b\n",
       {"--transliterate"},
       {"line 2: lastName holds the control code U+0009 (a tab), which no field of a golfer holds; "
        "firstName holds the control code U+009B, which no field of a golfer holds"}},
      {"a file saved as UTF-16",
       std::string("\xFF\xFEp\0a\0s\0s\0\n\0", 12),
       {},
       {"line 1: saved as UTF-16 (it begins with the byte order mark FF FE, as \"Unicode Text\" "
        "saves it): save it as CSV UTF-8"}},
      {"scores, ratings and cards the modules never write",
       head + "AB,S,J,,-32768,,,,-32768,0,300,12.3\n",
       {},
       {"line 2: cardNumber -32768 is outside 1 to 32767; score1 -32768 is outside 28 to 68 or "
        "54 to 134; score1 is given without rating1; score2 300 is outside 28 to 68 or 54 to "
        "134; rating2 12.3 is outside 26 to 44 or 64 to 84"}},
      {"a card number of 0 and a rating without its score",
       head + "AB,S,J,,0,,,,,70,,\n",
       {},
       {"line 2: cardNumber 0 is outside 1 to 32767; rating1 is given without score1"}},
      {"handicaps that are no handicaps",
       head + "AB,S,J,,,3e38,,,,,,\nCD,S,J,,,nan,,,,,,\nEF,S,J,,,1e39,,,,,,\n",
       {"--keep-handicaps"},
       {"line 2: handicap 3e+38 is outside -53.76 to 36",
        "line 3: handicap \"nan\" is not a finite number",
        "line 4: handicap \"1e39\" is beyond the range of a real"}},
      {"a handicap the scores contradict",
       head + "AB,S,J,,,2.5,,,90,70,,\n",
       {},
       {"line 2: handicap 2.5 is not what the scores give (19.20); --keep-handicaps stores it as "
        "given"}},
      {"last round outside the limits",
       head + "AB,S,J,,,,20,99,90,70,,\n",
       {},
       {"line 2: lastScore 20 is neither 0 nor within 28 to 68 or 54 to 134; lastRating 99 is "
        "neither 0 nor within 26 to 44 or 64 to 84"}},
      {"a round after an empty slot",
       head + "AB,S,J,,,,,,,,90,70\n",
       {},
       {"line 2: slot 2 holds a round after the empty slot 1 (slot 1 is the newest)"}},
      {"numbers that are none",
       head + "AB,S,J,,12a,,,,8 5,70.x,,\n",
       {},
       {"line 2: cardNumber \"12a\" is not a whole number; score1 \"8 5\" is not a whole number; "
        "rating1 \"70.x\" is not a number"}},
      {"columns that are not a golfer's",
       "password,lastName,firstName,email,Password\nAB,S,J,a@b,CD\n",
       {},
       {"line 1: the header line: column 4 \"email\" is not a field of a golfer (bravello --help "
        "lists them, at golfers --csv)",
        "column 5 \"Password\" names password a second time"}},
      {"a required column missing",
       "password,lastName\nAB,S\n",
       {},
       {"line 1: the header line: there is no column firstName (password, lastName and "
        "firstName are needed)"}},
      {"a value in a column without a name",
       "password,lastName,firstName,\nAB,S,J,x\n",
       {},
       {"line 2: field 4 \"x\" stands in a column without a name"}},
  };
  for (const Case& c : cases) {
    Empty();
    CommandRun run = Import(c.csv, c.options);
    // Not fatal, so the remaining checks and cases still run and one pass shows all differences.
    EXPECT_EQ(run.status, 1) << c.name;
    for (const std::string& m : c.messages) {
      EXPECT_NE(run.err.find(m), std::string::npos) << c.name << ": " << m << "\n" << run.err;
    }
    // A refusal holds for the whole file: the golfer file is still as empty as Empty left it, even
    // where the fault lies in the header and the golfer's line has nothing wrong.
    EXPECT_EQ(tree.Read("club/ITEM.001"), "") << c.name;
    // Escape, bell, tab and zero byte all occur in the inputs above, and none may be repeated raw
    // in a message.
    for (char code : {'\x1b', '\x07', '\t', '\0'}) {
      EXPECT_EQ(run.err.find(code), std::string::npos) << c.name << ": " << run.err;
    }
    // U+009B is looked for as its two UTF-8 bytes, because the byte 9B alone may also be a later
    // byte of an ordinary character.
    EXPECT_EQ(run.err.find("\xc2\x9b"), std::string::npos) << c.name;
  }
}

// Each round within the limits of one round length is taken, also where 9 and 18 holes overlap.
TEST_F(ImportDialectsTest, RoundsOfEitherLengthAreTaken) {
  // A score of 60 lies in both ranges, 28 to 68 and 54 to 134, so the rating decides: with 70 it
  // is a round of 18 holes, with 40 one of 9. The third round, 40 on 35.5, fits 9 holes alone.
  CommandRun run = Import(
      "password,lastName,firstName,score1,rating1,score2,rating2,score3,rating3\n"
      "AB,S,J,60,70,60,40,40,35.5\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Golfers().size(), 1U);
}

TEST_F(ImportDialectsTest, TwentyLinesAreNamedThenCounted) {
  std::string csv = "password,lastName,firstName\n";
  for (int i = 0; i < 25; ++i) csv += "lower" + std::to_string(i) + ",S,J\n";
  CommandRun run = Import(csv);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("line 21: the password holds a lower-case letter"), std::string::npos);
  EXPECT_EQ(run.err.find("line 22:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\n  and 5 more lines"), std::string::npos) << run.err;
}

TEST_F(ImportDialectsTest, NewCardNumbersFollowEveryNumberGivenBefore) {
  // ITEM.001 holds card 5, ITEM.099 a removed golfer's card 9; the file gives card 12 on its
  // last line. The lines without one get 13 and 14: never a number held or held before.
  ASSERT_EQ(Import("password,lastName,firstName,cardNumber\nAB,S,J,5\n").status, 0);
  std::string removed = tree.Read("club/ITEM.001");
  // Changes the low byte of the card number in the copied record from 5 to 9; the high byte is
  // already 0.
  removed[48] = 9;
  tree.Write("club/ITEM.099", removed);
  // The lines without a number come before the one that gives 12, so the import has to know the
  // numbers of the whole file before it hands out the first new one.
  CommandRun run = Import("password,lastName,firstName,cardNumber\nCD,B,A,\nEF,C,D,\nGH,D,E,12\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<int> cards;
  for (const Golfer& g : Golfers()) cards.push_back(g.card);
  // The highest of 5, 9 and 12 is 12, so counting goes on at 13. The stored golfer stays first and
  // the new ones follow in the order of their lines, not of their cards.
  EXPECT_EQ(cards, (std::vector<int>{5, 13, 14, 12}));
}

TEST_F(ImportDialectsTest, ADryRunShowsWhatWouldBeAddedAndChangesNothing) {
  ASSERT_EQ(Import("password,lastName,firstName\nAB,S,J\n").status, 0);
  // Taken after the first import, so the comparison below also covers the golfer and the journal
  // line that import wrote.
  const auto before = tree.Snapshot("club");
  CommandRun run = Import("password,lastName,firstName,score1,rating1\nCD,M\u00fcller,Jo,90,70\n",
                          {"--dry-run"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Would add 1 golfer to " + Club() +
                " as record 2 (a dry run: nothing was changed):\n"
                "   No. Password Last name          First name   Started      Card Mark Scores "
                "Handicap\n"
                "     2 CD       M\u00fcller             Jo           " +
                tool::TodayText() + "      2           1    19.20\n");
  EXPECT_TRUE(tree.Snapshot("club") == before);
  // A dry run of a bad file names its faults as the import does.
  CommandRun bad = Import("password,lastName,firstName\nab,S,J\n", {"--dry-run"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 2: the password holds a lower-case letter"), std::string::npos);
}

// The order matters: a refused import and a dry run come first and must leave no import line, then
// a real import of two golfers must leave exactly two.
TEST_F(ImportDialectsTest, EveryGolferAddedIsInTheJournalAndNothingElse) {
  ASSERT_EQ(Import("password,lastName,firstName\nab,S,J\n").status, 1);
  ASSERT_EQ(Import("password,lastName,firstName\nAB,S,J\n", {"--dry-run"}).status, 0);
  PosixFileSystem files(Club());
  // Reads the journal anew at each call and keeps the import lines; other events, such as the line
  // init writes, would disturb the counts.
  auto imports = [&] {
    std::vector<JournalEntry> out = ReadJournal(files).entries;
    std::erase_if(out, [](const JournalEntry& e) { return e.event != JournalEvent::kImport; });
    return out;
  };
  EXPECT_TRUE(imports().empty());
  ASSERT_EQ(Import("password,lastName,firstName,score1,rating1\nAB,Smith,Jo,90,70\nCD,Brown,Al,,\n")
                .status,
            0);
  std::vector<JournalEntry> entries = imports();
  // Fatal, because the checks below index both entries.
  ASSERT_EQ(entries.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(entries[k].event, JournalEvent::kImport);
    EXPECT_EQ(entries[k].program, "bravello");
    // The golfers are the first of the club, so their cards are 1 and 2, in the order of the
    // journal lines.
    EXPECT_EQ(entries[k].card, static_cast<int>(k + 1));
    EXPECT_EQ(entries[k].newValue, tool::TodayText());
  }
  EXPECT_EQ(entries[0].lastName, "Smith");
  // Compared as masked text, since 19.2 has no exact binary form. The optional must hold a value
  // here, as it does for a golfer who came in with a round.
  EXPECT_EQ(FormatMask("##.##", *entries[0].handicapAfter), "19.20");
  EXPECT_EQ(entries[1].firstName, "Al");
}

}  // namespace
}  // namespace bravello::test
