// bravello check: every kind of fault in the club files found and named, and nothing changed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "data/course_record.h"
#include "data/golfer_file.h"
#include "data/settings.h"
#include "harness/club.h"
#include "platform/posix_filesystem.h"
#include "records/handicap.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// Each test gets its own tree with a fresh demo club, so it may spoil files freely. The helpers
// take a file's bare name within the club, and Check returns what a user would see: the exit
// status, standard output and standard error.
class CheckTest : public ::testing::Test {
 protected:
  // The manager's password is set because a club without one draws a warning, and the tests that
  // compare the whole output would then fail. A failed ASSERT here keeps the test body from
  // running on half a club.
  void SetUp() override {
    ASSERT_EQ(Bravello({"init", Club(), "--demo"}).status, 0);
    ASSERT_EQ(Bravello({"settings", Club(), "--manager-password"}, "Fore!2026\n").status, 0);
  }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  [[nodiscard]] std::string Read(const std::string& name) const {
    return tree.Read("club/" + name);
  }
  void Write(const std::string& name, const std::string& bytes) {
    tree.Write("club/" + name, bytes);
  }
  CommandRun Check() { return Bravello({"check", Club()}); }
  // Replaces the whole golfer file by these records, encoded one after another without separators,
  // so golfers[0] is "record 1" in the messages. The demo's golfers are gone afterwards.
  void WriteRecords(const std::vector<GolferRecord>& golfers) {
    std::string bytes;
    for (const GolferRecord& g : golfers) {
      GolferBytes b = EncodeGolfer(g);
      bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    Write("ITEM.001", bytes);
  }
  TempTree tree;
};

TEST_F(CheckTest, ASoundClubHasNoProblems) {
  CommandRun run = Check();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Club() + ": no problems found.\n");
  EXPECT_EQ(run.err, "");
  // A new club without golfers or a manager's password is sound too, with a warning.
  ASSERT_EQ(Bravello({"init", tree.Path("new")}).status, 0);
  run = Bravello({"check", tree.Path("new")});
  EXPECT_EQ(run.status, 0);
  // The output is compared whole: the warning stands on standard output ahead of the summary line
  // and is not counted in it, so a script that looks at the exit status still sees 0.
  EXPECT_EQ(run.out,
            "ITEM.004: warning: no manager's password is set: anybody at the club's terminal "
            "reaches the manager's module with the hot key; bravello settings DIR "
            "--manager-password sets one\n" +
                tree.Path("new") + ": no problems found.\n");
}

// A hot-key letter that many terminals send for another key too is said, but is no problem.
TEST_F(CheckTest, WarnsOfAHotKeyLetterWithATwin) {
  ASSERT_EQ(Bravello({"settings", Club(), "hotKeyLetter=M"}).status, 0);
  CommandRun run = Check();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "ITEM.003: warning: hotKeyLetter M: Alt+Enter sends Ctrl+Alt+M in many terminals: a "
            "hot key by mistake (new clubs get G, which has no such twin)\n" +
                Club() + ": no problems found.\n");
  // The same setting is written again, so K takes the place of M; the exact comparison then shows
  // that no warning is left.
  ASSERT_EQ(Bravello({"settings", Club(), "hotKeyLetter=K"}).status, 0);
  EXPECT_EQ(Check().out, Club() + ": no problems found.\n");
}

TEST_F(CheckTest, FindsAndNamesEachFault) {
  // The cases below build their damage from these copies of the sound files. A golfer record takes
  // 186 bytes and a course record 113, and the offsets follow from that: 339 is 3 * 113, where
  // PIN, the fourth course, begins.
  const std::string golfers = Read("ITEM.001");  // six golfers
  const std::string courses = Read("ITEM.002");  // DUN, HAR, OAK, PIN
  const std::string first = golfers.substr(0, 186);
  // Takes the bytes by value, so the caller's string stays whole. withByte(golfers, 186 + 54, 21)
  // changes offset 240, which is byte 54 of record 2, and check reads a totalScores of 21 there,
  // one above the limit.
  auto withByte = [](std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
  };
  RawSettings settings = ReadSettingsValues(Read("ITEM.003"));
  // Differs from the stored values in entry 6 alone. The index is also the number that check
  // prints, as in "field 6 (hotKeyLetter)".
  RawSettings noLetter = settings;
  noLetter[6] = "";
  // `messages` are parts of the output that must appear, not the whole of it. A case with a single
  // message also promises exactly one problem, which the loop checks; damage that causes more
  // needs two or more messages, as the zeroed record has, with the count among them.
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"partial golfer record",
       [&] { Write("ITEM.001", golfers + std::string(100, 'x')); },
       {"ITEM.001: ends in 100 bytes of a partial record (the next add writes over it)\n"}},
      {"duplicate passwords",
       [&] { Write("ITEM.001", golfers + first + first); },
       {"ITEM.001: records 1, 7 and 8 have the same password: a look-up finds only one of them\n"}},
      {"blank password",
       [&] { Write("ITEM.001", golfers + std::string(8, ' ') + first.substr(8)); },
       {"ITEM.001: record 7: the password is blank: no look-up finds the golfer\n"}},
      {"zeroed record",
       [&] { Write("ITEM.001", golfers + std::string(186, '\0')); },
       {"ITEM.001: record 7: the password is not one the modules can type or store\n",
        "ITEM.001: record 7: the card number is 0, below 1\n",
        "ITEM.001: record 7: the start date \"          \" is not a date as mm-dd-yyyy\n",
        ": 3 problems found.\n"}},
      {"score count",
       [&] { Write("ITEM.001", withByte(golfers, 186 + 54, 21)); },
       {"ITEM.001: record 2: totalScores is 21, outside 0 to 20\n"}},
      {"partial removed record",
       [&] { Write("ITEM.099", std::string(185, ' ')); },
       {"ITEM.099: ends in 185 bytes of a partial record\n"}},
      {"courses out of order",
       [&] {
         // Swaps the first two records and keeps the rest from offset 226 on: DUN, HAR, OAK, PIN
         // becomes HAR, DUN, OAK, PIN, with one pair out of order.
         Write("ITEM.002", courses.substr(113, 113) + courses.substr(0, 113) + courses.substr(226));
       },
       {"ITEM.002: records 1 and 2: \"HAR\" before \"DUN\": out of courseId order, so the modules "
        "cannot find some courses\n"}},
      {"course id with a control code",
       [&] { Write("ITEM.002", withByte(courses, 113, '\x1b')); },
       {"ITEM.002: records 1 and 2: \"DUN\" before \"\u2190AR\""}},
      {"course rating that is no number",
       [&] {
         std::string c = courses;
         const float nan = std::numeric_limits<float>::quiet_NaN();
         // 113 skips the first record, 89 leads to the ratings within a record and 4 passes over
         // rating 1, so the NaN lands at offset 206, in rating 2 of HAR.
         std::memcpy(c.data() + 113 + 89 + 4, &nan, 4);
         Write("ITEM.002", c);
       },
       {"ITEM.002: record 2: course \"HAR\": rating 2 is nan, not a number\n"}},
      {"course id twice",
       [&] { Write("ITEM.002", courses + courses.substr(339)); },
       {"ITEM.002: records 4 and 5: the course id \"PIN\" twice\n"}},
      {"partial course record",
       [&] { Write("ITEM.002", courses + "DUN"); },
       {"ITEM.002: ends in 3 bytes of a partial record\n"}},
      {"settings short",
       [&] { Write("ITEM.003", "\"a\",\"b\"\r\n"); },
       {"ITEM.003: holds fewer than 18 values\n"}},
      {"settings field",
       [&] { Write("ITEM.003", SettingsFileText(noLetter)); },
       {"ITEM.003: field 6 (hotKeyLetter) does not decode: empty\n"}},
      {"settings missing",
       [&] { std::filesystem::remove(tree.Path("club/ITEM.003")); },
       {"ITEM.003: no such file"}},
      {"password in the clear",
       [&] { Write("ITEM.004", "Fore!2026\n"); },
       {"ITEM.004: holds no yescrypt hash: no password opens the manager's module until "
        "bravello settings DIR --manager-password sets one\n"}},
      {"password file empty",
       [&] { Write("ITEM.004", ""); },
       {"ITEM.004: is empty: no password opens the manager's module"}},
      {"only the hash's prefix",
       [&] { Write("ITEM.004", "$y$*\n"); },
       {"ITEM.004: holds no yescrypt hash: no password opens"}},
      {"failure record damaged",
       [&] { Write("ITEM.007", "3 yesterday\n"); },
       {"ITEM.007: does not read as a count of wrong answers and a time: the manager's prompt "
        "takes it for a failed round just ended, and the right password clears it\n"}},
      {"parameters the library refuses",
       [&] { Write("ITEM.004", "$y$zz$abcdefgh$" + std::string(43, 'a') + "\n"); },
       {"ITEM.004: holds a hash no password can match: no password opens"}},
      {"purge cut off",
       [&] { Write("ITEM.010", first); },
       {"purge: ITEM.010 left by a purge cut off before its renames (ITEM.001 is whole); MARDEK "
        "or PELWIN rolls the purge back when it starts\n"}},
      {"purge between renames",
       [&] {
         // Leaves the files as they stand between the purge's two renames: the golfer file has
         // already moved to ITEM.050, while the work file ITEM.010 has not yet taken its place.
         std::filesystem::rename(tree.Path("club/ITEM.001"), tree.Path("club/ITEM.050"));
         Write("ITEM.010", first);
       },
       {"purge: ITEM.001 missing, ITEM.050 and ITEM.010 left by a purge cut off between its "
        "renames; MARDEK or PELWIN completes the purge when it starts\n"}},
      {"purge's work file lost",
       [&] { std::filesystem::rename(tree.Path("club/ITEM.001"), tree.Path("club/ITEM.050")); },
       {"purge: ITEM.001 missing, ITEM.050 left by an interrupted purge; MARDEK or PELWIN rolls "
        "the purge back when it starts\n"}},
      {"two at once",
       [&] {
         Write("ITEM.001", golfers + first);
         // Moves DUN to the end: HAR, OAK, PIN, DUN, so the last pair is the one out of order.
         // With the repeated password in the golfer file this makes one fault in each of two
         // files, which shows that check goes on after the first and adds them up.
         Write("ITEM.002", courses.substr(113) + courses.substr(0, 113));
       },
       {"ITEM.001: records 1 and 7 have the same password",
        "ITEM.002: records 3 and 4: \"PIN\" before \"DUN\"", ": 2 problems found"}},
  };
  const auto sound = tree.Snapshot("club");
  for (const Case& c : cases) {
    // Puts the sound club back before each case, so damage does not pile up: a file the last case
    // changed or removed, such as ITEM.003, is written again. Entries whose bytes are "/" are
    // passed over.
    for (const auto& [name, bytes] : sound) {
      if (bytes != "/") tree.Write(name, bytes);
    }
    // Writing the sound files back cannot undo a file that a case added, so these go by name; a
    // new case that adds another file needs its name here. ITEM.004 goes too, so the cases that do
    // not write it run without a manager's password, which is a warning and leaves the count of
    // problems alone.
    for (const char* extra : {"ITEM.004", "ITEM.007", "ITEM.010", "ITEM.050"}) {
      std::filesystem::remove(tree.Path(std::string("club/") + extra));
    }
    c.spoil();
    // Taken after the damage and before the run, so the comparison at the end shows that check
    // only reports. It names an interrupted purge but leaves the files for MARDEK or PELWIN to put
    // right.
    const auto spoiled = tree.Snapshot("club");
    CommandRun run = Check();
    EXPECT_EQ(run.status, 1) << c.name;
    for (const std::string& m : c.messages) {
      EXPECT_NE(run.out.find(m), std::string::npos) << c.name << ": " << m << "\n" << run.out;
    }
    // A second problem reported for the same damage would turn the count to 2 and fail here,
    // though the expected message is present.
    if (c.messages.size() == 1) {
      EXPECT_NE(run.out.find(": 1 problem found"), std::string::npos) << c.name << "\n" << run.out;
    }
    EXPECT_TRUE(tree.Snapshot("club") == spoiled) << c.name << ": check changed a file";
  }
}

// Entries under the names of club files that the programs refuse, each named once for what it
// is (not also as a file that cannot be read), and a file that has another name elsewhere.
TEST(CheckEntriesTest, NamesLinksAndOtherEntriesThatAreNotTheClubsOwnFiles) {
  namespace fs = std::filesystem;
  // `plant` is handed the tree because each case here makes its own. OUTSIDE in a message gives
  // way to the path of the file beside the club, which is known only once the tree exists.
  struct Case {
    const char* name;
    std::function<void(const TempTree&)> plant;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"golfer file linked",
       [](const TempTree& t) {
         // The name has to be free first, since create_symlink throws when something already
         // stands there. The target is a sound copy of the golfer file, so the link is the one
         // thing wrong.
         fs::remove(t.Path("club/ITEM.001"));
         fs::create_symlink(t.Path("outside"), t.Path("club/ITEM.001"));
       },
       "ITEM.001: is a symbolic link (to OUTSIDE): the programs never follow it and refuse it "
       "with error 54; put the file itself in its place\n"},
      {"dangling link",
       [](const TempTree& t) {
         fs::remove(t.Path("club/ITEM.099"));
         // A relative target counts from the link's own directory, so this one points beside the
         // club, where nothing has that name. The message has to come from the link itself, as
         // there is no file behind it.
         fs::create_symlink("../nowhere", t.Path("club/ITEM.099"));
       },
       "ITEM.099: is a symbolic link (to ../nowhere)"},
      {"work file linked",
       [](const TempTree& t) {
         // Nothing is removed first, because a new club has no such file. The case shows that
         // check looks at the name of a work file too, not just at the club's lasting files.
         fs::create_symlink(t.Path("outside"), t.Path("club/ITEM.003.new"));
       },
       "ITEM.003.new: is a symbolic link (to OUTSIDE)"},
      {"directory",
       [](const TempTree& t) {
         fs::remove(t.Path("club/ITEM.002"));
         fs::create_directory(t.Path("club/ITEM.002"));
       },
       "ITEM.002: is a directory, not a file: the programs refuse it with error 54\n"},
      {"named pipe",
       [](const TempTree& t) {
         // Frees the name for mkfifo, which refuses one that exists. A plain open for reading
         // waits until a pipe has a writer, so a check that opened it that way would hang here.
         fs::remove(t.Path("club/ITEM.005"));
         ::mkfifo(t.Path("club/ITEM.005").c_str(), 0660);
       },
       "ITEM.005: is a named pipe, not a file"},
      {"hard link",
       [](const TempTree& t) {
         // Here the club's file stays, and the copy outside gives way to a second name for it,
         // which brings its link count to 2. Both held the same bytes, so the last comparison of
         // the loop still holds.
         fs::remove(t.Path("outside"));
         fs::create_hard_link(t.Path("club/ITEM.001"), t.Path("outside"));
       },
       "ITEM.001: has 2 names: another name (a hard link, perhaps of a backup made with links) "
       "leads to the same file, so every change here changes it there too\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree t;
    ASSERT_EQ(Bravello({"init", t.Path("club"), "--demo"}).status, 0);
    const std::string outside = t.Read("club/ITEM.001");
    t.Write("outside", outside);
    c.plant(t);
    CommandRun run = Bravello({"check", t.Path("club")});
    std::string message = c.message;
    if (std::size_t at = message.find("OUTSIDE"); at != std::string::npos) {
      // 7 is the length of OUTSIDE. One replacement is enough, as no message holds the word twice.
      message.replace(at, 7, t.Path("outside"));
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(message), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": 1 problem found.\n"), std::string::npos) << run.out;
    // Nothing was written through the link into the file outside the club.
    EXPECT_EQ(t.Read("outside"), outside);
  }
}

TEST_F(CheckTest, ManyFaultsOfOneFileAreCountedInFull) {
  std::string golfers = Read("ITEM.001");
  // The zeroed records follow the demo's six golfers, so they are records 7 to 36.
  Write("ITEM.001", golfers + std::string(30 * 186, '\0'));
  CommandRun run = Check();
  EXPECT_EQ(run.status, 1);
  // 30 records of an unstorable password, card number 0 and no date, and one group of 30
  // records sharing a password.
  EXPECT_NE(run.out.find("ITEM.001: and 71 more problems\n"), std::string::npos) << run.out;
  // 30 * 3 + 1 = 91. With 71 of them summed up in the line checked above, 20 are printed one by
  // one, and the summary still counts them all.
  EXPECT_NE(run.out.find(": 91 problems found"), std::string::npos) << run.out;
}

// A golfer with one round of 90 on 70.0, as the modules leave it, and what becomes of it when
// one field holds what the modules never write.
TEST_F(CheckTest, FindsInARecordWhatTheModulesNeverWrite) {
  GolferRecord sound = MakeGolfer("ACE", "Palmer", "Arnold", 7);
  sound.totalScores = 1;
  // The round stands at index 1, which is also the number the messages give it: "score 1", "rating
  // 1".
  sound.scores[1] = sound.lastScore = 90;
  sound.ratings[1] = sound.lastRating = 70.0F;
  // Computed, because check compares the stored handicap with what the scores give. For 90 on 70.0
  // that is (90 - 70) * 0.96, which as a float prints as 19.199999.
  sound.handicap = *HandicapOfScores(sound);
  std::filesystem::remove(tree.Path("club/ITEM.005"));  // files written here have no lines
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(GolferRecord&)> spoil;
    std::vector<std::string> messages;  // after "ITEM.001: record 1: "
  };
  // The number of messages is also the expected count of problems, so a case for a single problem
  // must keep the other fields in agreement. The score of 300 leaves the handicap alone and so
  // brings three: the score, lastScore, and a handicap of 19.199999 where the scores now give the
  // top of 36.
  const std::vector<Case> cases = {
      {"ISO date",
       [](GolferRecord& r) { r.startDate.Set("2021-04-01"); },
       {"the start date \"2021-04-01\" is not a date as mm-dd-yyyy"}},
      {"US date",
       [](GolferRecord& r) { r.startDate.Set("3/2/2023"); },
       {"the start date \"3/2/2023  \" is not a date as mm-dd-yyyy"}},
      {"no such day",
       [](GolferRecord& r) { r.startDate.Set("02-30-2024"); },
       {"the start date \"02-30-2024\" is a day that does not exist"}},
      {"markup date",
       [](GolferRecord& r) { r.startDate.Set("<script>"); },
       {"the start date \"<script>  \" is not"}},
      {"score of 300",
       [](GolferRecord& r) { r.scores[1] = r.lastScore = 300; },
       {"score 1 is 300, outside 28 to 68 or 54 to 134",
        "lastScore is 300, neither 0 nor within 28 to 68 or 54 to 134",
        "the handicap is 19.199999 where the scores give 36\n"}},
      {"rating of 12.3",
       [](GolferRecord& r) {
         r.ratings[1] = 12.3F;
         // The handicap follows the changed rating, so that the rating remains the one problem;
         // the old value would no longer agree with the scores.
         r.handicap = *HandicapOfScores(r);
       },
       {"rating 1 is 12.3, outside 26 to 44 or 64 to 84"}},
      {"a 9-hole score on an 18-hole rating",
       [](GolferRecord& r) {
         // 40 and 70 each lie within an allowed range, but 40 is a score for 9 holes and 70 a
         // rating for 18, so the fault shows only when the two are compared.
         r.scores[1] = r.lastScore = 40;
         r.handicap = *HandicapOfScores(r);
       },
       {"score 1 40 and rating 1 70 are not of one round (9 holes take scores of 28 to 68 with "
        "ratings of 26 to 44, 18 holes 54 to 134 with 64 to 84)"}},
      {"rating no number",
       [&](GolferRecord& r) {
         r.ratings[1] = nan;
         r.handicap = *HandicapOfScores(r);
       },
       {"rating 1 is nan, not a number"}},
      {"contradicting handicap",
       [](GolferRecord& r) { r.handicap = 2.5F; },
       {"the handicap is 2.5 where the scores give 19.199999 (19.20)\n"}},
      {"contradicting handicap of two decimals",
       [](GolferRecord& r) {
         // 84 on 70.0 gives 14 * 0.96 = 13.44, which already prints with two decimals. The message
         // therefore gives the figure once, where 19.199999 has the rounded 19.20 beside it.
         r.scores[1] = r.lastScore = 84;
         r.handicap = 2.5F;
       },
       {"the handicap is 2.5 where the scores give 13.44\n"}},
      {"handicap no number",
       [&](GolferRecord& r) { r.handicap = nan; },
       {"the handicap is nan, not a number"}},
      {"handicap infinite",
       [&](GolferRecord& r) { r.handicap = -inf; },
       {"the handicap is -inf, not a number"}},
      {"absurd handicap",
       [](GolferRecord& r) { r.handicap = 3e38F; },
       {"the handicap is 3e+38, outside -53.76 to 36, the handicaps scores can give"}},
      {"absurd handicap without scores",
       [](GolferRecord& r) {
         // Without scores there is no figure to compare with, so the range alone must catch 37,
         // just above its top. The lower end matches the lowest score on the highest rating: (28 -
         // 84) * 0.96 = -53.76.
         r = MakeGolfer("ACE", "Palmer", "Arnold", 7);
         r.handicap = 37;
       },
       {"the handicap is 37, outside -53.76 to 36"}},
      {"card number",
       [](GolferRecord& r) { r.cardNumber = -32768; },
       {"the card number is -32768, below 1"}},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so one change does not carry over into the next.
    GolferRecord spoiled = sound;
    c.spoil(spoiled);
    WriteRecords({spoiled});
    CommandRun run = Check();
    EXPECT_EQ(run.status, 1) << c.name;
    for (const std::string& m : c.messages) {
      EXPECT_NE(run.out.find("ITEM.001: record 1: " + m), std::string::npos)
          << c.name << ": " << m << "\n"
          << run.out;
    }
    EXPECT_NE(run.out.find(": " + std::to_string(c.messages.size()) +
                           (c.messages.size() == 1 ? " problem found." : " problems found.")),
              std::string::npos)
        << c.name << "\n"
        << run.out;
  }
  // A handicap brought over from another system, with no scores behind it, is no problem.
  GolferRecord brought = MakeGolfer("ACE", "Palmer", "Arnold", 7);
  brought.handicap = 12.3F;
  WriteRecords({sound, brought});
  EXPECT_NE(Check().out.find("records 1 and 2 have the same password"), std::string::npos);
  StorePassword(brought, "BOB");
  // The new password alone removes the problem; a shared card number 7 would still draw a warning.
  brought.cardNumber = 8;
  WriteRecords({sound, brought});
  // Status 0 also vouches for `sound`, the record that the cases above start from.
  EXPECT_EQ(Check().status, 0) << Check().out;
}

TEST_F(CheckTest, WarningsLeaveTheExitStatus) {
  std::filesystem::remove(tree.Path("club/ITEM.005"));  // files written here have no lines
  GolferRecord a = MakeGolfer("ACE", "Palmer", "Arnold", 7);
  // Another password but the same card number: the shared number is a warning, while a shared
  // password would be a problem and change the exit status.
  GolferRecord b = MakeGolfer("BOB", "Jones", "Bobby", 7);
  WriteRecords({a, b});
  PosixFileSystem files(Club());
  // Starting from the stored settings keeps the other values sound, so ITEM.003 draws exactly the
  // two warnings caused below.
  Settings s = ReadStoredSettings(files).settings;
  // The digit's character code is 53, the number the warning prints.
  s.hotKeyLetter = '5';
  s.holesPerRound = "12";
  // Goes straight to the file through the library's functions, not through the settings command.
  // EncodeSettings must give a value here, as it is dereferenced unchecked.
  WriteSettingsFile(files, *EncodeSettings(s));
  CommandRun run = Check();
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out,
            "ITEM.001: warning: records 1 and 2 have the same card number 7 (the modules give such "
            "numbers after a purge)\n"
            "ITEM.003: warning: the hot-key letter is code 53, not a letter A to Z: no key "
            "combination of a keyboard makes it\n"
            "ITEM.003: warning: the holes per round are \"12\", neither 9 nor 18: score entry "
            "takes the limits of 18 holes\n" +
                Club() + ": no problems found.\n");
  // Wrong answers at the manager's password are counted: said, but no problem.
  tree.Write("club/ITEM.007", "4 2026-12-22T10:30:00+01:00\n");
  // The earlier warnings are still there, so the new one is searched for and not compared whole.
  // The line written above is a count, a blank and a time, the form that "3 yesterday" fails to
  // keep.
  run = Check();
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("ITEM.007: warning: 4 wrong answers at the manager's password since the "
                         "last right one, the last at 2026-12-22T10:30:00+01:00\n"),
            std::string::npos)
      << run.out;
}

TEST_F(CheckTest, ChecksBesideOtherProgramsAndSaysWhenOneRewritesTheFiles) {
  {
    // Lives until the closing brace, so this program is gone before the next one takes the files
    // as a whole.
    OtherProgram working(Club());  // inside an operation: nothing to say
    CommandRun run = Check();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
  }
  // Stays until the end of the test. The note about it goes to standard error and leaves the exit
  // status at 0.
  OtherProgram purging(Club(), /*wholeFile=*/true);
  CommandRun run = Check();
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.err.find("working on the club's files as a whole"), std::string::npos) << run.err;
  // The exit status tells the failures apart: 2 for wrong arguments, here no directory or one
  // argument too many, and 1 for a directory that is not there.
  EXPECT_EQ(Bravello({"check"}).status, 2);
  EXPECT_EQ(Bravello({"check", Club(), "extra"}).status, 2);
  EXPECT_EQ(Bravello({"check", tree.Path("nowhere")}).status, 1);
}

}  // namespace
}  // namespace bravello::test
