// bravello golfers: the listing, the CSV export and the import that adds all or nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "data/golfer_file.h"
#include "data/golfer_record.h"
#include "platform/posix_filesystem.h"
#include "records/handicap.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// A golfer record's bytes, laid out by hand from the record's offset table.
std::string RecordImage(std::string_view storedPassword, std::string_view last,
                        std::string_view first, int card, char mark, int total, float handicap,
                        const std::vector<std::pair<int, float>>& slots) {
  // Starts from 186 zero bytes, so slots that aren't given, and the last score and rating when
  // there are none at all, read as 0. The slots end exactly at the record's end: 66 + 20 * 6 =
  // 186.
  std::string b(186, '\0');
  // Fills the whole field: a shorter text is padded with blanks, not zeros, and a longer one is
  // cut at the width, so it can't run into the next field.
  auto text = [&](std::size_t at, std::size_t width, std::string_view t) {
    for (std::size_t k = 0; k < width; ++k) b[at + k] = k < t.size() ? t[k] : ' ';
  };
  // Low byte first, in two's complement: -3 becomes FD FF. Writing byte by byte also allows odd
  // offsets such as 51.
  auto i16 = [&](std::size_t at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  };
  // Copies the single's bit pattern, low byte first, so that -0.0 and NaN reach the file as such.
  auto f32 = [&](std::size_t at, float v) {
    auto u = std::bit_cast<std::uint32_t>(v);
    for (std::size_t k = 0; k < 4; ++k) b[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
  };
  text(0, 8, storedPassword);
  text(8, 10, "04-01-2024");
  text(18, 18, last);
  text(36, 12, first);
  i16(48, card);
  b[50] = 'A';
  i16(51, 0);
  b[53] = mark;
  // The total is stored as the caller gives it, not counted from the slots, so the two must be
  // kept in step by hand.
  i16(54, total);
  f32(56, handicap);
  // The last score and rating repeat the first slot, which makes slot 1 the latest round.
  if (!slots.empty()) {
    i16(60, slots[0].first);
    f32(62, slots[0].second);
  }
  // At most 20 slots may be given; a 21st would be written beyond the end of the string.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    i16(66 + 6 * i, slots[i].first);
    f32(68 + 6 * i, slots[i].second);
  }
  return b;
}

// "AB" and "Z9" raised by the password offset, 100.
const std::string kAB = "\xA5\xA6";
// Worked out: 'Z' is 90, and 90 + 100 = 190 = BE; '9' is 57, and 57 + 100 = 157 = 9D.
const std::string kZ9 = "\xBE\x9D";

// Gives each test its own temporary tree with a newly made club in it. Tests write the golfer
// file's bytes directly or go through the command, then compare the raw bytes of ITEM.001.
class GolfersCommandTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a club that was not
  // made. The new club has no ITEM.001 until a test or an import writes one.
  void SetUp() override { ASSERT_EQ(Bravello({"init", Club()}).status, 0); }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  [[nodiscard]] std::string Golfers() const { return tree.Read("club/ITEM.001"); }
  // Each call replaces in.csv, and the last one stays in the tree, so a test can name it again in
  // a command line of its own.
  CommandRun Import(const std::string& csv) {
    tree.Write("in.csv", csv);
    return Bravello({"golfers", Club(), "import", tree.Path("in.csv")});
  }
  TempTree tree;
};

// Gives the 12 leading columns and then 20 score and rating pairs, 52 columns in all, ended by a
// bare line feed. Tests that need CR LF put the CR in themselves.
std::string Header() {
  std::string h =
      "recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,"
      "totalScores,handicap,lastScore,lastRating";
  for (int i = 1; i <= 20; ++i) h += ",score" + std::to_string(i) + ",rating" + std::to_string(i);
  return h + "\n";
}

// A CSV line with the given leading fields and zeros for the 40 slot fields.
std::string Row(const std::string& lead, int slotFields = 40) {
  // Twelve leading fields and 40 zeros match the 52 columns. A lead that also gives the first
  // slot's score and rating has 14 fields and needs 38 zeros; any other sum makes a line of the
  // wrong width.
  std::string line = lead;
  for (int i = 0; i < slotFields; ++i) line += ",0";
  return line + "\n";
}

// Two records cover quoting, a doubled quote, a code page 437 letter, an empty first name, a
// negative score and a negative zero. Both the CSV and the listing are compared whole, so a change
// to any column or width shows up here.
TEST_F(GolfersCommandTest, CsvHasTheHeaderAndOneLineARecordInFileOrder) {
  tree.Write("club/ITEM.001", RecordImage(kZ9, "O'Neill, Jr.", "Ann \"Bo\"", 7, '*', 2, 12.5F,
                                          {{85, 70.3F}, {-3, 35.5F}}) +
                                  RecordImage(kAB, "M\x81ller", "", 32767, ' ', 0, -0.0F, {}));
  CommandRun run = Bravello({"golfers", Club(), "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The first record fills two slots, so 18 empty pairs follow; the second fills none and needs
  // all 20.
  std::string slots2;
  for (int i = 3; i <= 20; ++i) slots2 += ",0,0";
  std::string slotsNone;
  for (int i = 1; i <= 20; ++i) slotsNone += ",0,0";
  // As a spreadsheet saves "CSV UTF-8": a byte order mark, CR LF.
  std::string header = Header();
  // Puts the CR before the header's final line feed, turning its end into CR LF.
  header.insert(header.size() - 1, "\r");
  EXPECT_EQ(run.out, "\xEF\xBB\xBF" + header +
                         "1,Z9,\"O'Neill, Jr.\",\"Ann \"\"Bo\"\"\",04-01-2024,7,A,*,2,12.5,85,70.3,"
                         "85,70.3,-3,35.5" +
                         slots2 + "\r\n" + "2,AB,M\u00fcller,,04-01-2024,32767,A,,0,-0,0,0" +
                         slotsNone + "\r\n");

  // The same two records as the listing shows them: the handicap has two decimals and negative
  // zero appears as 0.00, while the CSV keeps it as -0.
  CommandRun table = Bravello({"golfers", Club()});
  ASSERT_EQ(table.status, 0);
  EXPECT_EQ(
      table.out,
      "   No. Password Last name          First name   Started      Card Mark Scores Handicap\n"
      "     1 Z9       O'Neill, Jr.       Ann \"Bo\"     04-01-2024      7   *       2    12.50\n"
      "     2 AB       M\u00fcller                          04-01-2024  32767           0     "
      "0.00\n");
}

// The handicap the suite's rule gives for the slots, as the modules store it.
float RuleHandicap(const std::vector<std::pair<int, float>>& slots) {
  // Only the number of rounds and the slots are filled in, as the handicap is to follow from them
  // alone.
  GolferRecord r;
  r.totalScores = static_cast<std::int16_t>(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The record's scores and ratings count from 1, so element 0 of the list goes to slot 1.
    r.scores[i + 1] = static_cast<std::int16_t>(slots[i].first);
    r.ratings[i + 1] = slots[i].second;
  }
  // Where the rule gives no handicap, 0 stands in for it.
  return HandicapOfScores(r).value_or(0.0F);
}

TEST_F(GolfersCommandTest, ExportThenImportGivesByteIdenticalRecords) {
  // Records with everything a CSV can trip on: quotes, commas, code page 437 letters and box
  // characters, a control code's glyph, leading blanks, texts a spreadsheet takes for formulas,
  // odd reals, every limit the modules keep.
  const std::vector<std::pair<int, float>> twenty(20, {134, 84.0F});
  // The scores 28 and 68 here, 54 in the next list and 134 in the one above are the ends of the
  // two ranges the import accepts.
  const std::vector<std::pair<int, float>> three = {{28, 26.0F}, {68, 44.0F}, {85, 70.3F}};
  const std::vector<std::pair<int, float>> one = {{54, 64.0F}};
  const std::string kMinus5 = "\x91\x99";  // "-5" raised
  // Passwords and card numbers all differ, since the import refuses duplicates. Records with
  // rounds carry the rule's own handicap, because that is what the import stores; the last has no
  // rounds, and its -12.25 must come through as given.
  std::vector<std::string> images = {
      RecordImage(kZ9, "\"Quoted\", Esq.", "  lead", 32767, '*', 20, RuleHandicap(twenty), twenty),
      RecordImage(kAB, "\x81\xC9\xCD\xBB\x01\x7F", "\xE1\xAB", 1, ' ', 3, RuleHandicap(three),
                  three),
      RecordImage(kMinus5, "=HYPERLINK(\"x\")", "@Sum", 2, ' ', 1, RuleHandicap(one), one),
      RecordImage("\xA5", "'+1", "-", 3, ' ', 0, -12.25F, {}),
  };
  std::string file;
  for (const std::string& i : images) file += i;
  tree.Write("club/ITEM.001", file);
  CommandRun exported = Bravello({"golfers", Club(), "--csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // A spreadsheet shows those texts as they are, and calculates nothing.
  EXPECT_NE(exported.out.find(",'-5,\"'=HYPERLINK(\"\"x\"\")\",'@Sum,"), std::string::npos)
      << exported.out;
  // A text that already begins with an apostrophe gets a second one. Taking one off on import then
  // gives back '+1 and not +1.
  EXPECT_NE(exported.out.find(",''+1,'-,"), std::string::npos) << exported.out;

  // The import goes into a second, empty club: in the first one each password and card would
  // already be held, and the records would not start at 1.
  ASSERT_EQ(Bravello({"init", tree.Path("other")}).status, 0);
  tree.Write("out.csv", exported.out);
  CommandRun imported = Bravello({"golfers", tree.Path("other"), "import", tree.Path("out.csv")});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Added 4 golfers to " + tree.Path("other") + ": records 1 to 4.\n");
  // Comparing the whole file also covers padding and the exact bits of the reals, which a
  // comparison of decoded fields could miss.
  EXPECT_EQ(tree.Read("other/ITEM.001"), file);
}

// A damaged record exports as it stands, and the import refuses it naming what is wrong, as
// check does: export and import agree.
TEST_F(GolfersCommandTest, ADamagedRecordExportsAndIsRefusedByName) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The damage is in the card number, the handicap and both slots. The second slot has a score of
  // 300 with a rating of 0, which the import takes as a missing rating.
  tree.Write("club/ITEM.001",
             RecordImage(kZ9, "Nan", "Rating", -32768, ' ', 2, nan, {{-32768, nan}, {300, 0}}));
  CommandRun exported = Bravello({"golfers", Club(), "--csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // In order: card, add mark, empty delete mark, total, handicap, last score and rating, then the
  // two slots. The first slot's values appear twice because the last round repeats them.
  EXPECT_NE(exported.out.find(",-32768,A,,2,nan,-32768,nan,-32768,nan,300,0,"), std::string::npos)
      << exported.out;
  ASSERT_EQ(Bravello({"init", tree.Path("other")}).status, 0);
  tree.Write("out.csv", exported.out);
  CommandRun run = Bravello({"golfers", tree.Path("other"), "import", tree.Path("out.csv")});
  EXPECT_EQ(run.status, 1);
  for (const char* m :
       {"line 2: cardNumber -32768 is outside 1 to 32767",
        "handicap \"nan\" is not a finite number", "lastScore -32768 is neither 0",
        "score1 -32768 is outside 28 to 68 or 54 to 134", "rating1 \"nan\" is not a finite number",
        "score2 is given without rating2"}) {
    EXPECT_NE(run.err.find(m), std::string::npos) << m << "\n" << run.err;
  }
  // The refused import must not even leave an empty golfer file behind.
  EXPECT_FALSE(std::filesystem::exists(tree.Path("other/ITEM.001")));
}

// Covers two things: how lines are counted and split, and where a new record goes when the file
// ends in the middle of one.
TEST_F(GolfersCommandTest, ImportAppendsOverAPartialRecordAndReadsCrLfAndQuotedLines) {
  // One whole record, followed below by 100 stray bytes that don't make up a second.
  std::string existing = RecordImage(kAB, "First", "", 1, ' ', 0, 0, {});
  tree.Write("club/ITEM.001", existing + std::string(100, 'x'));
  std::string csv =
      Header() + "\n" + Row("9,Z9,\"Two\r\nLines?\",x,01-01-2025,2,A,,1,9.6,80,70,80,70", 38);
  // The quoted field holds a line end, which the screen's character set cannot store.
  CommandRun bad = Import(csv);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("line 3: lastName holds"), std::string::npos) << bad.err;

  std::string good = Header();
  // Only the header gets CR LF; the row keeps its bare line feed, so both line ends occur in one
  // file.
  good.replace(good.size() - 1, 1, "\r\n");
  good += Row("9,Z9,\"Two, Words\",x,01-01-2025,2,A,,1,9.6,80,70,80,70", 38);
  CommandRun run = Import(good);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("partial record at the end of ITEM.001 (100 bytes) is written over"),
            std::string::npos)
      << run.err;
  std::string all = Golfers();
  // The file grows from 286 bytes to 372: the new record starts at byte 186, over the stray bytes,
  // not after them. The CSV's record number 9 plays no part in its position.
  ASSERT_EQ(all.size(), 2 * 186u);
  EXPECT_EQ(all.substr(0, 186), existing);
  GolferRecord added = DecodeGolfer(std::span<const std::uint8_t, 186>(
      reinterpret_cast<const std::uint8_t*>(all.data()) + 186, 186));
  // The password is stored raised by 100, but the blanks that pad it to 8 characters are not
  // raised.
  EXPECT_EQ(added.password.Text(), kZ9 + "      ");
  EXPECT_EQ(added.lastName.Trimmed(), "Two, Words");
  EXPECT_EQ(added.totalScores, 1);
  // "9.6" as a person writes it: the rule's own single (9.5999994) is stored.
  EXPECT_EQ(added.handicap, *HandicapOfScores(added));
  // Makes sure the case is a real one: if the rule's single were equal to 9.6F, the check above
  // would pass even if the import stored the typed number.
  EXPECT_NE(added.handicap, 9.6F);
  EXPECT_EQ(added.lastRating, 70.0F);
}

TEST_F(GolfersCommandTest, ImportRefusesTheWholeFileNamingEachBadLine) {
  // The held record has password AB and card 1, which the cases for duplicates run into.
  tree.Write("club/ITEM.001", RecordImage(kAB, "Held", "", 1, ' ', 0, 0, {}));
  const std::string before = Golfers();
  // Takes password GOOD and card 5, so that a later line can clash with the CSV itself and not
  // only with the file.
  const std::string good = Row("0,GOOD,Last,First,01-01-2025,5,A,,0,0,0,0");
  struct Case {
    std::string line;
    // Looked for anywhere in the error output, so it may be just the start of the full message.
    std::string message;
  };
  // Each line is sound but for the field named: first names, dates and cards are given.
  const std::vector<Case> cases = {
      {Row("0,AB,Dup,F,,,A,,0,0,0,0"), "line 3: the password is already the password of record 1"},
      {Row("0,GOOD,Again,F,,,A,,0,0,0,0"),
       "line 3: the password is already the password on line 2"},
      {Row("0,lower,L,F,,,A,,0,0,0,0"), "line 3: the password holds a lower-case letter"},
      {Row("0,,L,F,,,A,,0,0,0,0"), "line 3: the password is empty"},
      {Row("0,NINECHARS,L,F,,,A,,0,0,0,0"), "line 3: the password has more than 8 characters"},
      {Row("0,\u00b1,L,F,,,A,,0,0,0,0"),
       "line 3: the password holds a character that cannot be stored"},
      {Row("0,P1," + std::string(19, 'L') + ",F,,,A,,0,0,0,0"),
       "line 3: lastName has 19 characters, more than 18"},
      {Row("0,P1,L,Thirteen-long,,,A,,0,0,0,0"),
       "line 3: firstName has 13 characters, more than 12"},
      {Row("0,P1,L,,,,A,,0,0,0,0"), "line 3: firstName is empty"},
      {Row("0,P1,,F,,,A,,0,0,0,0"), "line 3: lastName is empty"},
      {Row("0,P1,L,F,01-01-20255,,A,,0,0,0,0"),
       "line 3: startDate \"01-01-20255\" is not a date written mm-dd-yyyy or yyyy-mm-dd"},
      {Row("0,P1,L,\u20ac,,,A,,0,0,0,0"), "line 3: firstName holds \"\u20ac\", not a character"},
      {Row("0,P1,L,F,,32768,A,,0,0,0,0"), "line 3: cardNumber 32768 is outside 1 to 32767"},
      {Row("0,P1,L,F,,5,A,,0,0,0,0"), "line 3: cardNumber 5 is already the card number on line 2"},
      {Row("0,P1,L,F,,1,A,,0,0,0,0"),
       "line 3: cardNumber 1 is already the card number of record 1"},
      {Row("0,P1,L,F,,,AB,,0,0,0,0"), "line 3: addMark \"AB\" is neither A nor empty"},
      {Row("0,P1,L,F,,,A,x,0,0,0,0"), "line 3: deleteMark \"x\" is neither * nor empty"},
      {Row("0,P1,L,F,,,A,,21,0,0,0"), "line 3: totalScores 21 is not the 0 rounds of the slots"},
      {Row("0,P1,L,F,,,A,,-1,0,0,0"), "line 3: totalScores -1 is not the 0 rounds of the slots"},
      {Row("0,P1,L,F,,,A,,0,abc,0,0"), "line 3: handicap \"abc\" is not a number"},
      {Row("0,P1,L,F,,,A,,0,inf,0,0"), "line 3: handicap \"inf\" is not a finite number"},
      {Row("0,P1,L,F,,,A,,0,0,7.5,0"), "line 3: lastScore \"7.5\" is not a whole number"},
      {Row("0,P1,L,F,,,A,,0,0,0,0", 41),
       "line 3: field 53 \"0\" is beyond the header's 52 columns"},
      {"0,\"P1,L\n", "line 3: a quoted field is never closed"},
  };
  for (const Case& c : cases) {
    CommandRun run = Import(Header() + good + c.line);
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_NE(run.err.find("nothing was added"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.message << "\n" << run.err;
    EXPECT_EQ(run.err.find("line 2:"), std::string::npos) << "the good line: " << run.err;
    EXPECT_TRUE(Golfers() == before) << c.message;
  }
  // Several bad lines are all named.
  CommandRun many =
      Import(Header() + Row("0,x,L,F,,,A,,0,0,0,0") + good + Row("0,AB,L,F,,,A,,0,0,0,0"));
  EXPECT_NE(many.err.find("line 2: the password holds a lower-case letter"), std::string::npos);
  EXPECT_NE(many.err.find("line 4: the password is already"), std::string::npos) << many.err;

  // An empty file, rows with no header and a header of one column are all refused for the header
  // line, before any golfer is looked at.
  for (const std::string& notCsv : {std::string(""), good, "password\n" + good}) {
    CommandRun run = Import(notCsv);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("header line"), std::string::npos) << run.err;
  }
  // A header without rows is no error: the status is 0 and the output says that nothing was added.
  CommandRun none = Import(Header());
  EXPECT_EQ(none.status, 0);
  EXPECT_NE(none.out.find("holds no golfers; nothing was added"), std::string::npos);
  CommandRun missing = Bravello({"golfers", Club(), "import", tree.Path("absent.csv")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("absent.csv: cannot read it"), std::string::npos) << missing.err;
  EXPECT_TRUE(Golfers() == before);
}

TEST_F(GolfersCommandTest, ImportFillsTheFileUpToTheLimitAndNoFurther) {
  // 32766 golfers with distinct stored passwords (raised digits and letters).
  std::string file;
  file.reserve(32767 * 186u);
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Writes n in base 36 with the lowest digit first: 37 gives "110". Three digits allow 36 * 36 *
  // 36 = 46656 values, more than 32766, so no password repeats.
  for (int n = 0; n < 32766; ++n) {
    std::string plain;
    for (int v = n, k = 0; k < 3; ++k, v /= 36) plain += alphabet[static_cast<std::size_t>(v % 36)];
    std::string stored;
    for (char c : plain) stored += static_cast<char>(c + 100);
    // Card numbers repeat after 30000 and include 0. The import below still succeeds, so such
    // cards among the held golfers don't stop it.
    file += RecordImage(stored, "G", "", n % 30000, ' ', 0, 0, {});
  }
  tree.Write("club/ITEM.001", file);

  CommandRun two =
      Import(Header() + Row("0,NEW1,A,B,,,A,,0,0,0,0") + Row("0,NEW2,B,C,,,A,,0,0,0,0"));
  EXPECT_EQ(two.status, 1);
  EXPECT_NE(two.err.find("line 3: the golfer file would hold more than the 32767 golfers the "
                         "system keeps (it holds 32766)"),
            std::string::npos)
      << two.err;
  // The size shows that NEW1 was not written either.
  EXPECT_EQ(Golfers().size(), file.size());

  // The same first row alone fills the last place, record 32767.
  CommandRun one = Import(Header() + Row("0,NEW1,A,B,,,A,,0,0,0,0"));
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.out.find("record 32767."), std::string::npos) << one.out;
  EXPECT_EQ(Golfers().size(), 32767 * 186u);

  CommandRun full = Import(Header() + Row("0,NEW2,B,C,,,A,,0,0,0,0"));
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("line 2: the golfer file would hold more than the 32767"),
            std::string::npos)
      << full.err;
  EXPECT_EQ(Golfers().size(), 32767 * 186u);
}

// Three states of the directory stop an import whatever the CSV holds, so the same sound CSV
// serves for all of them.
TEST_F(GolfersCommandTest, ImportRefusesBesideAnOperationAndWithoutAWholeGolferFile) {
  const std::string csv = Header() + Row("0,NEW,A,B,,,A,,0,0,0,0");
  {
    OtherProgram program(Club());  // inside an operation
    CommandRun run = Import(csv);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("inside an operation there"), std::string::npos) << run.err;
    EXPECT_EQ(Bravello({"golfers", Club()}).status, 0);  // looking is harmless
  }
  EXPECT_FALSE(std::filesystem::exists(tree.Path("club/ITEM.001")));

  // A purge cut off between its renames: the golfers are in ITEM.010, not in ITEM.001.
  tree.Write("club/ITEM.050", RecordImage(kAB, "Old", "", 1, ' ', 0, 0, {}));
  // ITEM.050 holds a record, ITEM.010 is empty and ITEM.001 is absent. A missing ITEM.001 alone is
  // no obstacle, as imports into new clubs show; in this state both the listing and the import
  // must refuse.
  tree.Write("club/ITEM.010", "");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"golfers", Club()},
        std::vector<std::string>{"golfers", Club(), "import", tree.Path("in.csv")}}) {
    CommandRun run = Bravello(args);
    // The argument count tells the two runs apart in a failure: 2 is the listing, 4 the import.
    EXPECT_EQ(run.status, 1) << args.size();
    EXPECT_NE(run.err.find("start MARDEK or PELWIN there"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(tree.Path("club/ITEM.001")));

  // Not a club directory: nothing is written there.
  std::filesystem::create_directory(tree.Path("plain"));
  CommandRun plain = Bravello({"golfers", tree.Path("plain"), "import", tree.Path("in.csv")});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("not a club directory"), std::string::npos) << plain.err;
  // The directory must stay wholly empty, so no work file may be left there either.
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("plain")));
}

// The demo club's second golfer has a handicap of 13.68 (the single 13.6800003): --csv writes
// the shortest form that reads back as that single, the listing two decimals as the screens.
TEST_F(GolfersCommandTest, NumbersAsPeopleWriteThem) {
  ASSERT_EQ(Bravello({"init", tree.Path("demo"), "--demo"}).status, 0);
  CommandRun csv = Bravello({"golfers", tree.Path("demo"), "--csv"});
  EXPECT_NE(csv.out.find("\n2,BIRDIE,Okafor,Daniel,05-17-2023,2,A,,13,13.68,"), std::string::npos)
      << csv.out;
  CommandRun list = Bravello({"golfers", tree.Path("demo")});
  EXPECT_NE(list.out.find("      2          13    13.68\n"), std::string::npos) << list.out;
  // This goes into the fixture's own club, not the demo club, to check the two decimals on a
  // second value.
  tree.Write("club/ITEM.001", RecordImage(kAB, "Near", "Five", 1, ' ', 0, 24.96F, {}));
  EXPECT_NE(Bravello({"golfers", Club()}).out.find("    24.96\n"), std::string::npos);
}

// Wrong arguments give status 2, while a sound command that is refused gives 1. The named CSV
// files don't exist, so a 2 also shows that the arguments are judged before any file is read.
TEST_F(GolfersCommandTest, UsageErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"golfers"},
                                             {"golfers", Club(), "--json"},
                                             {"golfers", Club(), "import"},
                                             {"golfers", Club(), "import", "a.csv", "b.csv"},
                                             {"golfers", Club(), "import", "a.csv", "--fast"},
                                             {"golfers", "--csv"}}) {
    EXPECT_EQ(Bravello(args).status, 2) << args.back();
  }
}

}  // namespace
}  // namespace bravello::test
