// CSV as spreadsheets write it: the reader's rows, lines and refusals, and texts kept from
// being formulas.
#include "data/csv.h"

#include <gtest/gtest.h>

#include <sstream>

namespace bravello::test {
namespace {

// Leaves out the line numbers, so that the separator cases compare the fields alone.
std::vector<std::vector<std::string>> Fields(const std::vector<CsvRow>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const CsvRow& r : rows) out.push_back(r.fields);
  return out;
}

TEST(CsvTest, TheSeparatorIsTheFirstOneOutsideQuotesOnTheFirstLine) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::vector<std::string>> rows;
  };
  // In the first case the comma comes before the semicolon, so "b;c" stays one field. In the
  // second the comma is inside quotes and is passed over. "alone" has no separator on its first
  // line, and the comma is taken, as the second row shows.
  const Case cases[] = {
      {"a,b;c\n1,2;3\n", ',', {{"a", "b;c"}, {"1", "2;3"}}},
      {"\"a,b\";c\n1,2;3\n", ';', {{"a,b", "c"}, {"1,2", "3"}}},
      {"a\tb\n1\t\"2\t3\"\n", '\t', {{"a", "b"}, {"1", "2\t3"}}},
      {"alone\nx,y\n", ',', {{"alone"}, {"x", "y"}}},
      {"\xEF\xBB\xBF"
       "a;b\r\n1;2\r\n",
       ';',
       {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB"
       "a;b\n",
       ';',
       {{"\xEF\xBB"
         "a",
         "b"}}},                                           // not a whole byte order mark
      {"a;b\r1;2\r\r;\n", ';', {{"a", "b"}, {"1", "2"}}},  // lone CRs; a line of separators
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    CsvReader reader(in);
    std::vector<CsvRow> rows;
    while (std::optional<CsvRow> row = reader.Next()) rows.push_back(*row);
    EXPECT_EQ(reader.Separator(), c.separator) << c.text;
    EXPECT_EQ(Fields(rows), c.rows) << c.text;
  }
}

TEST(CsvTest, RowsKnowTheirLinesAndBadQuotingIsRefusedThere) {
  // A lone FF or FE is a byte of the first field, as any other.
  EXPECT_EQ(ReadCsv("\xFF"
                    "a,\xFE\n")
                .front()
                .fields,
            (std::vector<std::string>{"\xFF"
                                      "a",
                                      "\xFE"}));
  std::vector<CsvRow> rows = ReadCsv("a,\"two\nlines\"\n\nb,c\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[1].line, 4);
  for (const auto& [text, line, reason] : std::vector<std::tuple<std::string, int, std::string>>{
           {"a\nb,\"open\nstill", 2, "a quoted field is never closed"},
           {"a\n\"x\"y,z\n", 2, "a character follows the closing quote of a field"},
           {std::string("\xFF\xFEp\0a\0", 6), 1,
            "saved as UTF-16 (it begins with the byte order mark FF FE, as \"Unicode Text\" saves "
            "it): save it as CSV UTF-8"},
           {std::string("\xFE\xFF\0p\0a", 6), 1,
            "saved as UTF-16 (it begins with the byte order mark FE FF, as \"Unicode Text\" saves "
            "it): save it as CSV UTF-8"}}) {
    try {
      ReadCsv(text);
      ADD_FAILURE() << text;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line, line) << text;
      EXPECT_EQ(e.reason, reason) << text;
    }
  }
}

TEST(CsvTest, FieldsAreQuotedForTheirSeparator) {
  // The same text needs quotes only when it contains the separator in use.
  EXPECT_EQ(CsvField("a;b", ';'), "\"a;b\"");
  EXPECT_EQ(CsvField("a;b", ','), "a;b");
  // Quotes inside a field are doubled, and the whole field is then quoted.
  EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(CsvField(" lead"), "\" lead\"");
  EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
}

TEST(CsvTest, TextsThatWouldBeFormulasGetAnApostropheAndLoseItAgain) {
  // An apostrophe goes before a text that begins with =, +, -, @, a tab or a carriage return.
  // "'=x" gets a second one, or reading it back would strip its own and leave "=x". "'Tis" needs
  // none, because no such character follows its apostrophe.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=SUM(A1)", "'=SUM(A1)"}, {"+1", "'+1"},   {"-5", "'-5"},   {"@A", "'@A"},
      {"\tx", "'\tx"},           {"\rx", "'\rx"}, {"'=x", "''=x"}, {"O'Neill", "O'Neill"},
      {"'Tis", "'Tis"},          {"a=b", "a=b"},  {"", ""},        {"'", "'"},
  };
  for (const auto& [text, written] : cases) {
    EXPECT_EQ(SpreadsheetText(text), written) << text;
    EXPECT_EQ(FromSpreadsheetText(written), text) << written;
  }
}

}  // namespace
}  // namespace bravello::test
