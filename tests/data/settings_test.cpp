/*
 * Checks how club settings are split from a file, decoded, and encoded again. The decoding tests
 * build 18 raised values with ClubValues, swap in odd ones where needed, join them with FileOf and
 * pass the text through ReadSettingsValues to DecodeSettings, which fills a Settings. The two
 * stages fail separately: too few values throw while reading, a bad code only while decoding, and
 * ErrorOf turns either into a number to compare. The encoding tests run the other way, through
 * EncodeSettings and SettingsFileText, and read the result back.
 */
#include "data/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "harness/settings_bytes.h"
#include "platform/errors.h"

namespace bravello {
namespace {

using test::kConstants;
using test::Raise;
using test::RaiseNumber;

// One set of 18 stored values for a club, in the order of the file.
std::vector<std::string> ClubValues(std::string_view name, int exit1 = -1) {
  // The index given to Raise or RaiseNumber must match the position in this list, because each
  // field is shifted by its own constant. Field 7 is stored empty.
  return {Raise(0, name),         Raise(1, "Dunholt, South Carolina"),
          Raise(2, "18"),         Raise(3, "70"),
          Raise(4, "Y"),          Raise(5, "N"),
          RaiseNumber(6, 'M'),    "",
          Raise(8, "1"),          Raise(9, "nine"),
          RaiseNumber(10, exit1), RaiseNumber(11, 0),
          RaiseNumber(12, 1),     RaiseNumber(13, 5),
          Raise(14, "a"),         Raise(15, ""),
          Raise(16, "c d"),       Raise(17, "Welcome, golfers!")};
}

// The values as a file: each quoted, separated by commas, one set a line.
std::string FileOf(const std::vector<std::string>& values, std::string_view lineEnd = "\r\n") {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // With 18 fields, values 0 and 18 start a line and take no comma, while 17 and 35 are followed
    // by the line end. A partial last set gets no line end.
    out += (i % kSettingsFields == 0) ? "" : ",";
    // Nothing is escaped, so this suits only values without a double quote in them.
    out += '"' + values[i] + '"';
    if (i % kSettingsFields == kSettingsFields - 1) out += lineEnd;
  }
  return out;
}

// Gives 0 when f returns normally. An exception of another type is not caught here and fails the
// test.
template <typename F>
int ErrorOf(F&& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e.number;
  }
  return 0;
}

TEST(SettingsLayout, ConstantsAreDistinctAndStorePlausibleValuesCleanly) {
  std::set<int> seen;
  // The reader gives these bytes a meaning of their own: they separate, quote or trim values, and
  // 26 ends the file. A raised code must not land on one.
  const std::set<int> forbidden = {' ', ',', '"', '\r', '\n', 26};
  for (int f = 0; f < kSettingsFields; ++f) {
    const SettingsField& field = kSettingsLayout[static_cast<std::size_t>(f)];
    EXPECT_EQ(field.constant, kConstants[f]) << f;
    // The second member of insert's result is false when the constant is already in the set, which
    // is how a duplicate shows.
    EXPECT_TRUE(seen.insert(field.constant).second) << f;
    // Texts: printable characters; numbers: the flags, small counts and the letter codes.
    int low = field.form == SettingsForm::kNumber ? -1 : 32;
    int high = field.form == SettingsForm::kNumber ? 90 : 126;
    // The top of the range limits the constant: a number field may have at most 165 (90 + 165 =
    // 255), a text field at most 129 (126 + 129 = 255).
    for (int v = low; v <= high; ++v) {
      int code = v + field.constant;
      EXPECT_TRUE(code <= 255 && !forbidden.contains(code)) << "field " << f << " value " << v;
    }
  }
}

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> values;
};

TEST(SequentialReader, SplitsValuesByTheClassicRules) {
  const std::vector<ReaderCase> cases = {
      {"comma and line end", "a,b\r\nc", {"a", "b", "c"}},
      {"lone LF and lone CR", "a\nb\rc\n", {"a", "b", "c"}},
      {"CR LF is one end", "a\r\n,b", {"a", "", "b"}},
      {"empty between commas", "a,,b", {"a", "", "b"}},
      {"leading blanks and line ends skipped", "  a,\r\n\n  b", {"a", "b"}},
      {"trailing blanks dropped, inner kept", "a b  ,c", {"a b", "c"}},
      {"quoted holds commas and blanks", "\" x, y \",z", {" x, y ", "z"}},
      {"blanks after the closing quote", "\"a\"   ,\"b\"  \r\nc", {"a", "b", "c"}},
      {"quote inside an unquoted value", "ab\"c,d", {"ab\"c", "d"}},
      {"unclosed quote runs to the end", "\"ab,c", {"ab,c"}},
      {"byte 26 ends the file", std::string("a,b\x1a,c,d", 8), {"a", "b"}},
      {"byte 26 inside quotes", std::string("\"a\x1a b\",c", 8), {"a"}},
      {"trailing line ends start no value", "a,b\r\n\r\n  \n", {"a", "b"}},
      {"trailing comma then end", "a,", {"a"}},
  };
  // AtEnd has to look past blanks and line ends. If it stopped at the first line end after "a,b",
  // the loop would call ReadValue once more and throw.
  for (const ReaderCase& c : cases) {
    SequentialReader reader(c.bytes);
    std::vector<std::string> got;
    while (!reader.AtEnd()) got.push_back(reader.ReadValue());
    EXPECT_EQ(got, c.values) << c.name;
    // Reading on after the end throws; it does not return an empty string, which would look like a
    // stored empty value.
    EXPECT_EQ(ErrorOf([&] { reader.ReadValue(); }), err::kInputPastEnd) << c.name;
  }
}

// The second comma closes an empty value and nothing after it starts a third, so "a,," holds two
// values where "a," holds one.
TEST(SequentialReader, AValueAfterATrailingCommaIsEmptyOnlyBeforeAnotherComma) {
  SequentialReader reader("a,,");
  EXPECT_EQ(reader.ReadValue(), "a");
  EXPECT_EQ(reader.ReadValue(), "");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(SettingsFile, DecodesEveryFormOfField) {
  Settings s;
  DecodeSettings(ReadSettingsValues(FileOf(ClubValues("The Bravello"))), s);
  EXPECT_EQ(s.clubName, "The Bravello");
  EXPECT_EQ(s.clubLocation, "Dunholt, South Carolina");
  EXPECT_EQ(s.holesPerRound, "18");
  EXPECT_EQ(s.defaultRating, "70");
  EXPECT_EQ(s.field4, "Y");
  EXPECT_EQ(s.field5, "N");
  EXPECT_EQ(s.hotKeyLetter, 'M');
  EXPECT_EQ(s.field8, "1");
  EXPECT_EQ(s.field9, "nine");
  EXPECT_EQ(s.exitFlag1, -1);
  EXPECT_EQ(s.exitFlag2, 0);
  EXPECT_EQ(s.exitFlag3, 1);
  EXPECT_EQ(s.field13, 5);
  EXPECT_EQ(s.field14, "a");
  EXPECT_EQ(s.field15, "");
  EXPECT_EQ(s.field16, "c d");
  EXPECT_EQ(s.noticeText, "Welcome, golfers!");
  EXPECT_TRUE(IsYes(s.exitFlag1));
  EXPECT_FALSE(IsYes(s.exitFlag2));
  EXPECT_FALSE(IsYes(s.exitFlag3));  // 1 is not yes
}

TEST(SettingsFile, OneCharacterFieldUsesOnlyTheFirstCharacter) {
  std::vector<std::string> values = ClubValues("X");
  values[4] = Raise(4, "YES");
  // Only the 'A' is raised. The rest is plain text that would decode to something else if it were
  // used.
  values[6] = RaiseNumber(6, 'A') + "junk";
  Settings s;
  DecodeSettings(ReadSettingsValues(FileOf(values)), s);
  EXPECT_EQ(s.field4, "Y");
  EXPECT_EQ(s.hotKeyLetter, 'A');
}

TEST(SettingsFile, TheLastCompleteSetCounts) {
  std::vector<std::string> values = ClubValues("First Club");
  // Exit flag 0 here against -1 in the first set lets a number as well as a text show which set
  // was kept.
  std::vector<std::string> second = ClubValues("Second Club", 0);
  values.insert(values.end(), second.begin(), second.end());
  for (std::string_view lineEnd : {"\r\n", "\n"}) {
    Settings s;
    DecodeSettings(ReadSettingsValues(FileOf(values, lineEnd)), s);
    EXPECT_EQ(s.clubName, "Second Club");
    EXPECT_EQ(s.exitFlag1, 0);
  }
}

TEST(SettingsFile, PlainValuesOnSeveralLinesAndNoFinalLineEnd) {
  std::vector<std::string> values = ClubValues("Club");
  values[1] = Raise(1, "Dunholt");  // no comma, so it can stand unquoted
  values[16] = Raise(16, "cd");
  std::string file;
  // Line ends follow values 2, 5, 8, 11, 14 and 17. The empty value 7 so falls between two commas,
  // and the empty value 15 starts a line with its comma right after it.
  for (std::size_t i = 0; i < values.size(); ++i) file += values[i] + (i % 3 == 2 ? "\n" : ",");
  // Drops the line end after value 17, so the last value is closed by the end of the data alone.
  file.pop_back();
  Settings s;
  DecodeSettings(ReadSettingsValues(file), s);
  EXPECT_EQ(s.clubLocation, "Dunholt");
  EXPECT_EQ(s.noticeText, "Welcome, golfers!");
}

TEST(SettingsFile, TooFewValuesIsError62) {
  std::vector<std::string> full = ClubValues("Club");
  std::vector<std::string> shortSet(full.begin(), full.begin() + 17);
  std::vector<std::string> oneAndAPart = full;
  // 18 + 5 = 23 values: a complete first set does not make up for a partial second one.
  oneAndAPart.insert(oneAndAPart.end(), full.begin(), full.begin() + 5);
  for (const std::string& file :
       {std::string(), std::string("\r\n"), FileOf(shortSet), FileOf(oneAndAPart)}) {
    EXPECT_EQ(ErrorOf([&] { ReadSettingsValues(file); }), err::kInputPastEnd);
  }
}

TEST(SettingsFile, UndecodableFieldIsError62WithEarlierFieldsDecoded) {
  struct Case {
    const char* name;
    int field;
    std::string raw;
  };
  const std::vector<Case> cases = {
      {"empty number field", 6, ""},
      {"empty flag", 10, ""},
      {"empty one-character field", 4, ""},
      {"one-character below its constant", 5, std::string(1, char(61))},
      {"text below its constant", 3, Raise(3, "7") + char(55)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> values = ClubValues("Early Club");
    values[static_cast<std::size_t>(c.field)] = c.raw;
    // Reading stays outside ErrorOf because it must succeed here: the count is right, and only
    // decoding can object to the value.
    RawSettings raw = ReadSettingsValues(FileOf(values));
    Settings s;
    EXPECT_EQ(ErrorOf([&] { DecodeSettings(raw, s); }), err::kInputPastEnd) << c.name;
    EXPECT_EQ(s.clubName, "Early Club") << c.name;
    // Fields are decoded in order and the letter is field 6, so it is set only in the case that
    // fails at field 10. The cases at 3, 4, 5 and 6 leave it 0.
    EXPECT_EQ(s.hotKeyLetter, c.field > 6 ? 'M' : 0) << c.name;
    EXPECT_EQ(s.noticeText, "") << c.name;
  }
}

TEST(SettingsFile, TextDecodingStopsAtTheBadCharacter) {
  Settings s;
  EXPECT_EQ(ErrorOf([&] { DecodeSettingsField(3, Raise(3, "7") + char(55), s); }),
            err::kInputPastEnd);
  // The text grows in the Settings itself, character by character, so the "7" before the bad code
  // stays after the throw.
  EXPECT_EQ(s.defaultRating, "7");
}

TEST(SettingsFile, EncodedSettingsReadBackTheSame) {
  Settings in;
  in.clubName = "The \"Links\", Ltd.";
  in.clubLocation = "Dunholt, South Carolina";
  in.holesPerRound = "9";
  in.defaultRating = "35.5";
  in.field4 = "Y";
  in.field5 = "~";
  in.hotKeyLetter = 'Z';
  in.field8 = " ";
  in.exitFlag1 = 0;
  in.exitFlag2 = -1;
  in.exitFlag3 = 1;
  in.noticeText = "  blanks around  ";
  std::optional<RawSettings> raw = EncodeSettings(in);
  ASSERT_TRUE(raw);
  EXPECT_EQ((*raw)[0], Raise(0, in.clubName));
  EXPECT_EQ((*raw)[10], RaiseNumber(10, 0));
  // Compares the raised values first, so a fault in the file text is told apart from one in
  // decoding.
  EXPECT_EQ(ReadSettingsValues(SettingsFileText(*raw)), *raw);
  Settings out;
  DecodeSettings(*raw, out);
  EXPECT_EQ(out.clubName, in.clubName);
  EXPECT_EQ(out.field5, in.field5);
  EXPECT_EQ(out.hotKeyLetter, in.hotKeyLetter);
  EXPECT_EQ(out.exitFlag2, -1);
  EXPECT_EQ(out.noticeText, in.noticeText);
}

TEST(SettingsFile, ValuesThatCannotBeStoredAreRefused) {
  Settings s;
  s.clubName = std::string(1, char(250));  // beyond one byte once raised
  EXPECT_FALSE(EncodeSettingsField(0, s));
  s.exitFlag1 = -45;  // would store as a blank
  EXPECT_FALSE(EncodeSettingsField(10, s));
  // If -45 lands on the blank, code 32, then 200 lands on 277, too large for one byte.
  s.exitFlag1 = 200;
  EXPECT_FALSE(EncodeSettingsField(10, s));
  s.field4 = "";  // a one-character field needs its character
  EXPECT_FALSE(EncodeSettingsField(4, s));
  // Fields 0, 4 and 10 all hold refused values by now, and the result is empty, not a partial set.
  EXPECT_FALSE(EncodeSettings(s));
}

TEST(SettingsFile, KeptValuesOfAnyShapeSurviveRewriting) {
  // What the reader can return from a file written elsewhere: inner blanks, a double quote in
  // an unquoted value, codes the encoder never makes.
  RawSettings raw;
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = Raise(static_cast<int>(i), "v");
  raw[9] = "a b";
  // This value can't stand in quotes, since its own quote would close it, while the next one holds
  // a comma and can't stand without them. The writer has to choose for each value.
  raw[13] = "x\"y";
  raw[14] = std::string("\x01\xff,", 3);
  raw[15] = "";
  EXPECT_EQ(ReadSettingsValues(SettingsFileText(raw)), raw);
}

}  // namespace
}  // namespace bravello
