/*
 * Checks how edited settings are turned back into the fields of ITEM.003, and the value rules for
 * the exit program, ratings, holes and hot key. ReadStoredSettings gives the decoded settings
 * together with their source and a flag per field telling whether it decoded. StoredValuesFor
 * takes that result and the edited settings and returns the raw fields to write, or nothing if a
 * value cannot be stored. It needs the earlier read because an unchanged field goes back with its
 * stored bytes instead of being encoded again.
 */
#include "data/settings_edit.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/course_list.h"
#include "temp_club.h"

namespace bravello::test {
namespace {

// The settings must be encodable, as the optional is dereferenced unchecked.
std::string Stored(const Settings& s) { return SettingsFileText(*EncodeSettings(s)); }

TEST(StoredSettingsTest, AnUnchangedFieldKeepsItsStoredBytes) {
  TempClub club;
  Settings s = DefaultSettings();
  RawSettings raw = *EncodeSettings(s);
  // A number field stored with more than its one character, and a reserved field 7 with a
  // value: both decode, and neither the modules nor a rewrite may lose the extra bytes.
  raw[6] += "zz";
  raw[7] = "KEEP";
  club.Write("ITEM.003", SettingsFileText(raw));
  StoredSettings read = ReadStoredSettings(club.Files());
  ASSERT_EQ(read.source, StoredSettings::Source::kFile);
  Settings edited = read.settings;
  // The club name is field 0, the one field that has to be encoded afresh. Field 6 would lose its
  // "zz" if it were encoded again from its decoded value.
  edited.clubName = "Other Club";
  std::optional<RawSettings> out = StoredValuesFor(read, edited);
  ASSERT_TRUE(out);
  EXPECT_EQ((*out)[6], raw[6]);
  EXPECT_EQ((*out)[7], "KEEP");
  EXPECT_EQ((*out)[0], (*EncodeSettings(edited))[0]);
}

TEST(StoredSettingsTest, AFieldThatDoesNotDecodeGetsItsDefaultAndIsStoredAnew) {
  TempClub club;
  RawSettings raw = *EncodeSettings(DefaultSettings());
  raw[1] = "!!";  // codes below the field's constant
  raw[6] = "";    // an empty number
  club.Write("ITEM.003", SettingsFileText(raw));
  StoredSettings read = ReadStoredSettings(club.Files());
  // The flags use the same index as the raw fields. Two bad fields do not spoil the rest: field 0
  // still decodes, and the source need not be a fallback for the whole file.
  EXPECT_FALSE(read.decoded[1]);
  EXPECT_FALSE(read.decoded[6]);
  EXPECT_TRUE(read.decoded[0]);
  EXPECT_EQ(read.settings.clubLocation, DefaultSettings().clubLocation);
  EXPECT_EQ(read.settings.hotKeyLetter, kDefaultHotKeyLetter);
  // Nothing was edited, yet fields 1 and 6 must not go back as "!!" and "". Comparing old and new
  // settings is not enough; the decoded flags have to count too.
  std::optional<RawSettings> out = StoredValuesFor(read, read.settings);
  ASSERT_TRUE(out);
  EXPECT_EQ(SettingsFileText(*out), Stored(DefaultSettings()));
}

TEST(StoredSettingsTest, MissingAndShortFiles) {
  TempClub club;
  EXPECT_EQ(ReadStoredSettings(club.Files()).source, StoredSettings::Source::kMissing);
  // Two well-formed fields are too few, so the file as a whole is refused: "a" is not taken as the
  // club name, and every field is written from the defaults.
  club.Write("ITEM.003", "\"a\",\"b\"\r\n");
  StoredSettings read = ReadStoredSettings(club.Files());
  EXPECT_EQ(read.source, StoredSettings::Source::kUnreadable);
  EXPECT_EQ(read.settings.clubName, "The Bravello");
  EXPECT_EQ(SettingsFileText(*StoredValuesFor(read, read.settings)), Stored(DefaultSettings()));
}

TEST(StoredSettingsTest, AChangeThatCannotBeStoredIsRefused) {
  TempClub club;
  StoredSettings read = ReadStoredSettings(club.Files());
  Settings edited = read.settings;
  edited.noticeText = std::string(1, static_cast<char>(200));  // beyond one byte when raised
  // Starts at -1, which is no field index, so the 17 below must have been set by the refused call.
  int bad = -1;
  EXPECT_FALSE(StoredValuesFor(read, edited, &bad));
  EXPECT_EQ(bad, 17);
}

// A flag counts as set only at -1. Either of the first two gives QUORAN, the third alone DOMVAR,
// and none SIVREL. Going from -1, -1, 0 to DOMVAR clears the first two and sets the third, whereas
// 1, 1, 0 keeps its 1s because they already count as unset.
TEST(ExitProgramTest, FlagsChangeOnlyWhereTheyMust) {
  struct Case {
    std::int16_t f1, f2, f3;
    const char* name;
    std::int16_t e1, e2, e3;
  };
  const Case cases[] = {
      {0, 0, 0, "QUORAN", -1, 0, 0},   {0, -1, 0, "QUORAN", 0, -1, 0},  // already QUORAN
      {-1, -1, 0, "DOMVAR", 0, 0, -1}, {1, 1, 0, "DOMVAR", 1, 1, -1},   // 1 counts as no
      {0, 0, -1, "SIVREL", 0, 0, 0},   {-1, 0, 1, "SIVREL", 0, 0, 1},
  };
  for (const Case& c : cases) {
    Settings s;
    s.exitFlag1 = c.f1;
    s.exitFlag2 = c.f2;
    s.exitFlag3 = c.f3;
    SetExitProgram(s, c.name);
    EXPECT_EQ(ExitProgram(s), c.name);
    EXPECT_EQ(s.exitFlag1, c.e1) << c.name;
    EXPECT_EQ(s.exitFlag2, c.e2) << c.name;
    EXPECT_EQ(s.exitFlag3, c.e3) << c.name;
  }
}

// The accepted texts lie from 26 to 44 or from 64 to 84, ends included, with at most one decimal:
// 44 passes, 44.1 and 63.9 fall in the gap, and 70.25 has a digit too many. Signs, blanks and
// letters are refused, but a bare trailing point is not.
TEST(SettingValuesTest, RatingsAndLimits) {
  struct Case {
    const char* text;
    bool defaultRating;
  };
  const Case cases[] = {{"70", true},     {"26", true},    {"44", true},    {"64", true},
                        {"84", true},     {"70.3", true},  {"64.", true},   {"25.9", false},
                        {"44.1", false},  {"63.9", false}, {"84.1", false}, {"0", false},
                        {"-70", false},   {"7O", false},   {"", false},     {"70.25", false},
                        {"1.2.3", false}, {" 70", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDefaultRating(c.text), c.defaultRating) << c.text;
  // Zero may be stored as a course rating but not played with.
  EXPECT_TRUE(IsCourseRating(0));
  EXPECT_FALSE(IsPlayableRating(0));
  // NaN compares false with everything, so a check that only rejects values too low or too high
  // would let it through.
  EXPECT_FALSE(IsCourseRating(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(IsHolesPerRound("9"));
  // The text itself has to match, not just its numeric value.
  EXPECT_FALSE(IsHolesPerRound("09"));
  EXPECT_TRUE(IsHotKeyLetter('Z'));
  EXPECT_FALSE(IsHotKeyLetter('z'));
}

}  // namespace
}  // namespace bravello::test
