// bravello settings: showing the settings and changing them by name.
#include <gtest/gtest.h>

#include <set>

#include "data/settings.h"
#include "harness/settings_bytes.h"
#include "platform/posix_filesystem.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// A settings file as another writer might leave it: two sets on LF lines, plain and quoted
// values, and values that decode but that no encoder makes: more than one character in the
// one-character and number fields, a double quote in an unquoted value, bytes above 127, a
// comma and a control character in the reserved field.
RawSettings OddValues(std::string_view clubName) {
  // A value's place in the list is its field number, and Raise gets the same number because the
  // amount added differs from field to field. Fields 7, 13, 14 and 15 are given as raw bytes
  // instead, so a test can tell whether they come through a change untouched.
  return {Raise(0, clubName),
          Raise(1, "Dunholt, South Carolina"),
          Raise(2, "9"),
          Raise(3, "35.5"),
          Raise(4, "YES"),
          Raise(5, "N"),
          RaiseNumber(6, 'A') + "zz",
          "kept, \x01 7",
          Raise(8, "1"),
          Raise(9, "nine"),
          RaiseNumber(10, 1),
          RaiseNumber(11, -1),
          RaiseNumber(12, 0),
          "x\"y",
          "\xff\xfe",
          "",
          Raise(16, "c d"),
          Raise(17, "Notice")};
}
std::string OddFile() {
  std::string file;
  // The two sets differ in the club name alone, so the name shown tells which set was read.
  for (const RawSettings& set : {OddValues("First"), OddValues("Second \x82t\x82")}) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      // A value goes bare only if it is not empty and holds no comma, quote, blank or line end.
      // Field 7, with its comma, is therefore quoted, and the empty field 15 becomes a pair of
      // quotes.
      bool plain = set[i].find_first_of(",\" \r\n") == std::string::npos && !set[i].empty();
      // The condition groups as (plain or holds a quote). A value such as x"y is written bare
      // although it is not plain, because quotes around it would seem to end at the inner one.
      file += plain || set[i].find('"') != std::string::npos ? set[i] : '"' + set[i] + '"';
      // A comma follows each value but the last of a set, which gets a lone LF where other writers
      // may use CR LF.
      file += i + 1 < set.size() ? "," : "\n";
    }
  }
  return file;
}

class SettingsCommandTest : public ::testing::Test {
 protected:
  // Each test starts from a newly made club, so the tests that write no file of their own work on
  // the default settings.
  void SetUp() override { ASSERT_EQ(Bravello({"init", Club()}).status, 0); }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  [[nodiscard]] std::string File() const { return tree.Read("club/ITEM.003"); }
  // The names in the club directory, but the lock file the changes hold it by.
  [[nodiscard]] std::set<std::string> Names() const {
    // Compared as a whole set, the names also show that a change left no working file behind in
    // the club directory.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Club())) {
      if (e.path().filename() != "ITEM.006") names.insert(e.path().filename().string());
    }
    return names;
  }
  CommandRun Settings(std::vector<std::string> changes = {}) {
    // The command and the directory go in front of the changes. With no changes the command line
    // is the one that shows the settings.
    changes.insert(changes.begin(), {"settings", Club()});
    return Bravello(changes);
  }
  TempTree tree;
};

TEST_F(SettingsCommandTest, ShowsEveryNamedSettingOfANewClub) {
  // The whole output is compared, so the order of the names counts too, and a field without a name
  // must not appear.
  CommandRun run = Settings();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "clubName=The Bravello\n"
            "clubLocation=Dunholt, South Carolina\n"
            "holesPerRound=18\n"
            "defaultRating=70\n"
            "hotKeyLetter=G\n"
            "exitFlag1=0\n"
            "exitFlag2=0\n"
            "exitFlag3=0\n"
            "noticeText=Welcome to the club\n");
}

TEST_F(SettingsCommandTest, ShowsTheLastSetOfAFileFromElsewhere) {
  tree.Write("club/ITEM.003", OddFile());
  CommandRun run = Settings();
  EXPECT_EQ(run.status, 0) << run.err;
  // Only the first character of a one-character field counts: field 6 holds A followed by "zz" and
  // shows as A. exitFlag1 shows the 1 it holds, though a change to 1 is refused.
  EXPECT_EQ(run.out,
            "clubName=Second \u00e9t\u00e9\n"  // code 130 is é
            "clubLocation=Dunholt, South Carolina\n"
            "holesPerRound=9\n"
            "defaultRating=35.5\n"
            "hotKeyLetter=A\n"
            "exitFlag1=1\n"
            "exitFlag2=-1\n"
            "exitFlag3=0\n"
            "noticeText=Notice\n");
}

TEST_F(SettingsCommandTest, ShowRefusesAFileThatDoesNotLoad) {
  RawSettings good = OddValues("Club");
  // Builds a file that is good but for one field, so a refusal can only be due to that field.
  auto fileWith = [&](int field, std::string raw) {
    RawSettings r = good;
    r[static_cast<std::size_t>(field)] = std::move(raw);
    return SettingsFileText(r);
  };
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  // A number or letter field must not be empty, while the empty field 15 in the same set does no
  // harm. The last case stores a byte lower than the amount added to field 5, so nothing valid is
  // left when that amount is taken off.
  const std::vector<Case> cases = {
      {"short", "\"a\",\"b\"\r\n", "fewer than 18 values"},
      {"empty", "", "fewer than 18 values"},
      {"empty letter", fileWith(6, ""), "field 6 (hotKeyLetter) does not decode: empty"},
      {"empty flag", fileWith(12, ""), "field 12 (exitFlag3) does not decode: empty"},
      {"below constant", fileWith(5, std::string(1, char(61))), "field 5 does not decode"},
  };
  for (const Case& c : cases) {
    tree.Write("club/ITEM.003", c.bytes);
    CommandRun run = Settings();
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
  // A missing file and a missing directory are told apart by their messages, though both give
  // status 1.
  std::filesystem::remove(tree.Path("club/ITEM.003"));
  CommandRun missing = Settings();
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("ITEM.003: no such file"), std::string::npos) << missing.err;
  CommandRun noDir = Bravello({"settings", tree.Path("nowhere")});
  EXPECT_EQ(noDir.status, 1);
  EXPECT_NE(noDir.err.find("no such directory"), std::string::npos) << noDir.err;
}

TEST_F(SettingsCommandTest, WarnsOfAHotKeyLetterOutsideAToZ) {
  RawSettings raw = OddValues("Club");
  // The character 5 decodes, so the file loads and the value is shown with status 0. That it can
  // never be a hot key is told on the error stream only.
  raw[6] = RaiseNumber(6, '5');
  tree.Write("club/ITEM.003", SettingsFileText(raw));
  CommandRun run = Settings();
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\nhotKeyLetter=5\n"), std::string::npos);
  EXPECT_NE(run.err.find("no hot key"), std::string::npos) << run.err;
}

// Ctrl+Alt+H, I, J and M send the bytes of Alt+Backspace, Alt+Tab, Ctrl+Alt+Enter and Alt+Enter
// in many terminals: taken, with a warning that names the twin and the letter of a new club.
TEST_F(SettingsCommandTest, WarnsOfAHotKeyLetterThatTerminalsSendForAnotherKey) {
  const struct {
    const char* letter;
    const char* twin;
  } cases[] = {{"m", "Alt+Enter"},      {"H", "Alt+Backspace"}, {"I", "Alt+Tab"},
               {"J", "Ctrl+Alt+Enter"}, {"G", nullptr},         {"A", nullptr},
               {"N", nullptr},          {"Z", nullptr}};
  // The changes follow one another in one club. The lower-case m also checks that the letter is
  // stored as a capital, which both the listing and the warning then use.
  for (const auto& c : cases) {
    CommandRun run = Settings({std::string("hotKeyLetter=") + c.letter});
    ASSERT_EQ(run.status, 0) << c.letter << ": " << run.err;
    const char upper = static_cast<char>(std::toupper(c.letter[0]));
    EXPECT_NE(Settings().out.find(std::string("hotKeyLetter=") + upper + "\n"), std::string::npos);
    if (c.twin == nullptr) {
      // A letter without a twin must bring no message whatever, not merely a different one.
      EXPECT_EQ(run.err, "") << c.letter;
      continue;
    }
    EXPECT_EQ(run.err, std::string("bravello: warning: hotKeyLetter ") + upper + ": " + c.twin +
                           " sends Ctrl+Alt+" + upper +
                           " in many terminals: a hot key by mistake (new clubs get G, which has "
                           "no such twin)\n");
  }
}

TEST_F(SettingsCommandTest, ChangeKeepsEveryOtherFieldByteForByte) {
  tree.Write("club/ITEM.003", OddFile());
  CommandRun run = Settings({"clubName=Rh\u00f6n \u00bd", "hotKeyLetter=q", "exitFlag1=-1",
                             "holesPerRound=18", "noticeText="});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");

  // The name given here is only a placeholder, replaced on the next line. The fields not named in
  // the command must keep their odd bytes, such as YES in field 4. Field 6 was named, so it is
  // encoded afresh and loses its "zz".
  RawSettings expected = OddValues("");
  expected[0] = Raise(0, "Rh\x94n \xab");  // ö and ½ in code page 437
  expected[2] = Raise(2, "18");
  expected[6] = RaiseNumber(6, 'Q');
  expected[10] = RaiseNumber(10, -1);
  expected[17] = "";
  EXPECT_EQ(ReadSettingsValues(File()), expected);
  // Just the club's usual files may be left after the change, with no temporary copy among them.
  EXPECT_EQ(Names(), (std::set<std::string>{"ITEM.002", "ITEM.003", "ITEM.005", "ITEM.099"}));

  // Reading back goes the other way, from code page 437 to UTF-8. exitFlag2 was not named in the
  // change and still has the -1 of the odd file.
  CommandRun shown = Settings();
  EXPECT_NE(shown.out.find("clubName=Rh\u00f6n \u00bd\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("hotKeyLetter=Q\n"), std::string::npos);
  EXPECT_NE(shown.out.find("exitFlag1=-1\n"), std::string::npos);
  EXPECT_NE(shown.out.find("exitFlag2=-1\n"), std::string::npos);

  // Changing a setting to the value it holds gives back the same file.
  std::string before = File();
  // The odd file already holds 0 in exitFlag3, so the file must come out identical, byte for byte.
  ASSERT_EQ(Settings({"exitFlag3=0"}).status, 0);
  EXPECT_EQ(File(), before);
}

TEST_F(SettingsCommandTest, ChangeMendsAFieldThatDoesNotDecode) {
  RawSettings raw = OddValues("Club");
  raw[6] = "";
  tree.Write("club/ITEM.003", SettingsFileText(raw));
  // The empty field stops the listing, yet the next command may write, because the file is judged
  // with the change applied and not as it was found.
  ASSERT_EQ(Settings().status, 1);
  ASSERT_EQ(Settings({"hotKeyLetter=M"}).status, 0);
  CommandRun run = Settings();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("hotKeyLetter=M\n"), std::string::npos);
}

TEST_F(SettingsCommandTest, RefusedValuesLeaveTheFileUntouched) {
  struct Case {
    std::vector<std::string> changes;
    const char* message;
  };
  // Text is limited by what still fits in a byte once raised: 164 + 98 is 262 and does not fit,
  // 208 + 47 is 255 and just does, 209 + 47 is 256 and does not. Ratings may have one decimal, as
  // 35.5 does elsewhere, but 70.25 has two.
  const std::vector<Case> cases = {
      // Field 17 raises by 98: ñ (code 164) would pass one byte.
      {{"noticeText=Ma\u00f1ana"}, "noticeText: \"\u00f1\" cannot be stored"},
      // Field 0 raises by 47: code 208 (╨) is the highest it can store, 209 (╤) is not.
      {{"clubName=\u2564"}, "clubName: \"\u2564\" cannot be stored"},
      {{"clubName=\u20ac"}, "is not a character of the screen"},
      {{"clubLocation=a\tb"}, "control characters"},
      {{"clubName=\xff"}, "not valid UTF-8"},
      {{"defaultRating=seventy"}, "defaultRating: must be a course rating"},
      {{"defaultRating=70.25"}, "defaultRating: must be a course rating"},
      {{"defaultRating=90"}, "defaultRating: must be a course rating"},
      {{"holesPerRound=27"}, "holesPerRound: must be 9 or 18"},
      {{"holesPerRound="}, "must be 9 or 18"},
      {{"hotKeyLetter=MM"}, "hotKeyLetter: must be one letter A to Z"},
      {{"hotKeyLetter=1"}, "one letter A to Z"},
      {{"hotKeyLetter="}, "one letter A to Z"},
      {{"exitFlag1=1"}, "exitFlag1: must be -1 (yes) or 0 (no)"},
      {{"exitFlag2=yes"}, "exitFlag2: must be -1"},
      // One good change and one refused: neither is made.
      {{"clubName=New Name", "noticeText=\u00e0 \u00f1"}, "cannot be stored"},
  };
  // Read once, before the loop: as no case may change the file, the same bytes serve for each
  // comparison.
  std::string before = File();
  for (const Case& c : cases) {
    CommandRun run = Settings(c.changes);
    EXPECT_EQ(run.status, 1) << c.changes[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.changes[0] << ": " << run.err;
    EXPECT_EQ(File(), before) << c.changes[0];
  }
  // The counterpart of the refused code 209: code 208 must be taken, which fixes the limit from
  // both sides.
  EXPECT_EQ(Settings({"clubName=\u2568"}).status, 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"ITEM.002", "ITEM.003", "ITEM.005", "ITEM.099"}));
}

TEST_F(SettingsCommandTest, ATextLongerThanItsRoomIsStoredWithAWarning) {
  // The 35 characters are more than the room for the name, but that brings a warning and not a
  // refusal. The other two values fit, and the notice must not be mentioned.
  const std::string name(35, 'N');
  CommandRun run = Settings({"clubName=" + name, "defaultRating=35.5", "noticeText=Short"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("warning: clubName has 35 characters"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("noticeText"), std::string::npos) << run.err;
  CommandRun shown = Settings();
  // The name comes back with all its characters: it is not cut to the room it has.
  EXPECT_NE(shown.out.find("clubName=" + name + "\n"), std::string::npos);
  EXPECT_NE(shown.out.find("defaultRating=35.5\n"), std::string::npos);
}

TEST_F(SettingsCommandTest, UsageErrorsChangeNothing) {
  // An unknown name, no equals sign, an empty name, the same setting given twice, a field that has
  // no name, and a repeat hidden by a difference in case. These are mistakes in the command line,
  // so the status is 2, where a refused value gives 1.
  const std::vector<std::vector<std::string>> cases = {
      {"noSuchSetting=1"},          {"clubName"}, {"=x"},
      {"clubName=a", "clubName=b"}, {"field4=Y"}, {"ClubName=x", "clubname=y"},
  };
  std::string before = File();
  for (const auto& changes : cases) {
    CommandRun run = Settings(changes);
    EXPECT_EQ(run.status, 2) << changes[0];
    EXPECT_NE(run.err.find("bravello --help"), std::string::npos) << run.err;
    EXPECT_EQ(File(), before) << changes[0];
  }
  // The directory itself left out is a usage error as well.
  EXPECT_EQ(Bravello({"settings"}).status, 2);
}

TEST_F(SettingsCommandTest, NamesAreTakenInAnyCaseAndAnUnknownOneNamesTheNearest) {
  CommandRun run = Settings({"CLUBNAME=Links", "holesperround=9", "DefaultRating=35"});
  ASSERT_EQ(run.status, 0) << run.err;
  CommandRun shown = Settings();
  EXPECT_NE(shown.out.find("clubName=Links\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("holesPerRound=9\n"), std::string::npos) << shown.out;

  // The message is searched for the start of the suggested name only, so for exitflag4 any of the
  // three flags will do as the nearest.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"clubNam=x", "clubName"},           {"location=x", "clubLocation"},
      {"holes=9", "holesPerRound"},        {"hotkey=M", "hotKeyLetter"},
      {"exitflag4=0", "exitFlag"},         {"notice=x", "noticeText"},
      {"defaultrate=70", "defaultRating"},
  };
  const std::string before = File();
  for (const auto& [change, nearest] : cases) {
    CommandRun wrong = Settings({change});
    EXPECT_EQ(wrong.status, 2) << change;
    EXPECT_NE(wrong.err.find("; the nearest is " + nearest), std::string::npos)
        << change << ": " << wrong.err;
  }
  EXPECT_EQ(File(), before);
}

// A change is not written over a settings file that would still stop the modules; the
// refusal names every field in the way and the setting that mends it.
TEST_F(SettingsCommandTest, ChangeRefusesAFileThatWouldStillNotLoadUnlessItMendsIt) {
  // Field 4 has no name, so no setting on the command line can mend it, while field 6 can be
  // mended as hotKeyLetter. The cases below rest on this difference.
  RawSettings raw = OddValues("Club");
  raw[4] = "";  // a one-character field without a name
  raw[6] = "";  // hotKeyLetter
  tree.Write("club/ITEM.003", SettingsFileText(raw));
  const std::string before = File();
  struct Case {
    std::vector<std::string> changes;
    std::string message;
  };
  // The first change mends neither field, so both are listed. The second mends field 6, so only
  // field 4 is left in the message, and the write is still refused because one bad field is
  // enough.
  const std::vector<Case> cases = {
      {{"clubName=x"},
       "would still not load, not decoding field 4 (empty), field 6 (hotKeyLetter) (empty); set "
       "hotKeyLetter in the same command; S in VESKAL stores a default where a field has no "
       "name; nothing was changed"},
      {{"hotKeyLetter=M"}, "not decoding field 4 (empty); S in VESKAL"},
  };
  for (const Case& c : cases) {
    CommandRun run = Settings(c.changes);
    EXPECT_EQ(run.status, 1) << c.changes[0];
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(File(), before);
  }
  // With field 4 sound again, field 6 is the only one in the way. Naming hotKeyLetter beside the
  // club name lets both changes through in one command.
  raw[4] = Raise(4, "N");
  tree.Write("club/ITEM.003", SettingsFileText(raw));
  CommandRun mended = Settings({"clubName=x", "hotKeyLetter=M"});
  EXPECT_EQ(mended.status, 0) << mended.err;
  EXPECT_EQ(Settings().status, 0);
}

TEST_F(SettingsCommandTest, ChangeRefusesWhileAProgramIsInsideAnOperation) {
  std::string before = File();
  {
    // The other program lives only to the end of this block. The same change is refused inside it
    // and taken after it, so the refusal is due to that program alone.
    OtherProgram program(Club());  // inside an operation
    CommandRun run = Settings({"clubName=x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("inside an operation there"), std::string::npos) << run.err;
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Settings().status, 0);  // looking is harmless
  }
  EXPECT_EQ(Settings({"clubName=x"}).status, 0);
}

TEST_F(SettingsCommandTest, ChangeWithoutASettingsFileWritesNone) {
  // A change needs the other fields to keep, so without a file it is refused, and no file is made
  // up from defaults.
  std::filesystem::remove(tree.Path("club/ITEM.003"));
  CommandRun run = Settings({"clubName=x"});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(std::filesystem::exists(tree.Path("club/ITEM.003")));
}

}  // namespace
}  // namespace bravello::test
