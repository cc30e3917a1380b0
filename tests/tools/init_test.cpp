// bravello init: the new club directory, its refusals, and the demo club.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "club_dir.h"
#include "data/course_record.h"
#include "data/golfer_file.h"
#include "data/journal.h"
#include "data/journal_rounds.h"
#include "data/settings.h"
#include "new_club.h"
#include "platform/posix_filesystem.h"
#include "records/handicap.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

// Keeps the paths of a snapshot and drops the contents, for tests that ask which files exist.
// Directories are entries too, so "club" itself belongs in the expected sets.
std::set<std::string> Names(const std::map<std::string, std::string>& snapshot) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : snapshot) names.insert(name);
  return names;
}

// A plain init must leave exactly the expected names, with the settings filled and the course and
// removed-golfer files empty.
TEST(InitTest, WritesTheDefaultSettingsAndEmptyFiles) {
  TempTree tree;
  CommandRun run = Bravello({"init", tree.Path("club")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Nothing else: no golfer file, no leftovers of the staging; the journal's first line.
  EXPECT_EQ(Names(tree.Snapshot()), (std::set<std::string>{"club", "club/ITEM.002", "club/ITEM.003",
                                                           "club/ITEM.005", "club/ITEM.099"}));
  EXPECT_EQ(tree.Read("club/ITEM.002"), "");
  EXPECT_EQ(tree.Read("club/ITEM.099"), "");

  // Reads the settings back through the program's own decoder, so the test does not depend on how
  // ITEM.003 lays them out.
  Settings s;
  DecodeSettings(ReadSettingsValues(tree.Read("club/ITEM.003")), s);
  EXPECT_EQ(s.clubName, "The Bravello");
  EXPECT_EQ(s.clubLocation, "Dunholt, South Carolina");
  EXPECT_EQ(s.holesPerRound, "18");
  EXPECT_EQ(s.defaultRating, "70");
  EXPECT_EQ(s.hotKeyLetter, 'G');
  EXPECT_EQ(s.exitFlag1, 0);
  EXPECT_EQ(s.exitFlag2, 0);
  EXPECT_EQ(s.exitFlag3, 0);
  EXPECT_FALSE(s.noticeText.empty());
  // The notice has to be a single line: neither a carriage return nor a line feed may occur in it.
  EXPECT_EQ(s.noticeText.find_first_of("\r\n"), std::string::npos);
}

TEST(InitTest, MakesMissingParentsAndKeepsOtherFilesOfAnExistingDirectory) {
  TempTree tree;
  // Neither a nor a/b exists yet, and the path ends in a slash; both must be accepted.
  ASSERT_EQ(Bravello({"init", tree.Path("a/b/club/")}).status, 0);
  EXPECT_EQ(tree.Read("a/b/club/ITEM.099"), "");

  std::filesystem::create_directory(tree.Path("kept"));
  tree.Write("kept/notes.txt", "mine");
  // Differs from a club file in its case alone, so it must neither cause a refusal nor be
  // replaced: the expected set holds it beside ITEM.001.
  tree.Write("kept/item.001", "not a club file: the names are upper case");
  // The option stands before the path here and after it in other tests; both orders work.
  CommandRun run = Bravello({"init", "--demo", tree.Path("kept")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree.Read("kept/notes.txt"), "mine");
  EXPECT_EQ(
      Names(tree.Snapshot("kept")),
      (std::set<std::string>{"kept/ITEM.001", "kept/ITEM.002", "kept/ITEM.003", "kept/ITEM.005",
                             "kept/ITEM.099", "kept/item.001", "kept/notes.txt"}));
}

// One file with content is enough to refuse, also under names a new club does not get, such as
// ITEM.050 and ITEM.003.new.
TEST(InitTest, RefusesADirectoryWithAnyClubFileChangingNothing) {
  for (const char* present :
       {"ITEM.001", "ITEM.002", "ITEM.003", "ITEM.099", "ITEM.050", "ITEM.003.new"}) {
    TempTree tree;
    std::filesystem::create_directory(tree.Path("club"));
    tree.Write(std::string("club/") + present, "old");
    // Taken once for both runs: the plain init must leave the directory unchanged, so the demo
    // init starts from the same state.
    auto before = tree.Snapshot();
    for (bool demo : {false, true}) {
      CommandRun run = demo ? Bravello({"init", tree.Path("club"), "--demo"})
                            : Bravello({"init", tree.Path("club")});
      EXPECT_EQ(run.status, 1) << present;
      // The message must name the file in the way, so that the user can find it.
      EXPECT_NE(run.err.find(present), std::string::npos) << run.err;
      EXPECT_EQ(tree.Snapshot(), before) << present;
    }
  }
}

// A program of the suite started in a directory that is not yet a club leaves its golfer and
// course files there, empty: they hold nothing, and init takes the directory.
TEST(InitTest, TakesADirectoryWhoseOnlyClubFilesAreEmpty) {
  for (bool demo : {false, true}) {
    TempTree tree;
    std::filesystem::create_directory(tree.Path("club"));
    tree.Write("club/ITEM.001", "");
    tree.Write("club/ITEM.002", "");
    tree.Write("club/notes.txt", "mine");
    CommandRun run = demo ? Bravello({"init", tree.Path("club"), "--demo"})
                          : Bravello({"init", tree.Path("club")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Names(tree.Snapshot()),
              (std::set<std::string>{"club", "club/ITEM.001", "club/ITEM.002", "club/ITEM.003",
                                     "club/ITEM.005", "club/ITEM.099", "club/notes.txt"}));
    // The plain init leaves both files empty, while the demo replaces them with filled ones; hence
    // the comparison with !demo.
    EXPECT_EQ(tree.Read("club/ITEM.001").empty(), !demo);
    EXPECT_EQ(tree.Read("club/ITEM.002").empty(), !demo);
    // The result must also pass the program's own check, whichever way the club was made.
    EXPECT_EQ(Bravello({"check", tree.Path("club")}).status, 0);
  }
}

TEST(InitTest, AnyClubFileThatHoldsSomethingOrIsNoPlainFileRefusesChangingNothing) {
  TempTree tree;
  std::filesystem::create_directory(tree.Path("club"));
  tree.Write("club/ITEM.001", "");
  tree.Write("club/ITEM.002", "");
  tree.Write("empty", "");
  // The link leads to an empty file, so its size seen through the link is 0. It must be refused
  // for being a link, not for its content.
  std::filesystem::create_symlink(tree.Path("empty"), tree.Path("club/ITEM.003"));
  tree.Write("club/ITEM.099", "x");
  auto before = tree.Snapshot();
  CommandRun run = Bravello({"init", tree.Path("club"), "--demo"});
  EXPECT_EQ(run.status, 1);
  // The list names the link and the filled file in order and leaves out the empty ITEM.001 and
  // ITEM.002, which are no obstacle.
  EXPECT_NE(run.err.find("already holds club files (ITEM.003, ITEM.099)"), std::string::npos)
      << run.err;
  EXPECT_EQ(tree.Snapshot(), before);
}

TEST(InitTest, RefusesAPathThatIsNoDirectoryAndLeavesNothingBehind) {
  TempTree tree;
  tree.Write("file", "x");
  // The first path is itself a plain file; the second would need a directory made below one.
  for (const char* path : {"file", "file/club"}) {
    CommandRun run = Bravello({"init", tree.Path(path)});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_NE(run.err.find("directory"), std::string::npos) << run.err;
  }
  // Compares the whole tree, so a parent directory or staging left behind would fail too.
  EXPECT_EQ(tree.Snapshot(), (std::map<std::string, std::string>{{"file", "x"}}));
}

TEST(InitTest, RefusesADirectoryWhereAProgramOfTheSuiteIsInsideAnOperation) {
  TempTree tree;
  std::filesystem::create_directory(tree.Path("club"));
  // Stays inside its operation until Leave, so the first init meets a directory in use and the
  // second does not.
  OtherProgram program(tree.Path("club"));  // inside an operation
  CommandRun run = Bravello({"init", tree.Path("club")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("inside an operation there"), std::string::npos) << run.err;
  // A snapshot gives a directory the content "/", so this is an existing club directory with no
  // club files in it.
  EXPECT_EQ(tree.Snapshot(), (std::map<std::string, std::string>{{"club", "/"}}));
  program.Leave();
  EXPECT_EQ(Bravello({"init", tree.Path("club")}).status, 0) << "the lock file is no club file";
}

// A malformed command line gives status 2 and points to the help, unlike a refusal, which gives 1.
// An option does not count as the path: "init --demo" still lacks its directory.
TEST(InitTest, UsageErrorsCreateNothing) {
  TempTree tree;
  const std::vector<std::vector<std::string>> cases = {
      {"init"},
      {"init", "--demo"},
      {"init", tree.Path("a"), tree.Path("b")},
      {"init", tree.Path("a"), "--force"},
      {"inti", tree.Path("a")},
      {},
  };
  for (const auto& args : cases) {
    CommandRun run = Bravello(args);
    // The empty command line has no first word to print, so args[0] may be read only after the
    // test for empty.
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err.find("bravello --help"), std::string::npos) << run.err;
  }
  EXPECT_TRUE(tree.Snapshot().empty());
}

TEST(InitTest, StagedFilesArriveAllOrNone) {
  TempTree tree;
  std::filesystem::create_directory(tree.Path("club"));
  {
    tool::StagedFiles staged(tree.Path("club"));
    std::vector<std::string_view> names = tool::WriteNewClub(staged.Files(), true);
    // The conflict made below must hit the last name, so that the other files are already in place
    // when the install fails and have to be taken back.
    ASSERT_EQ(names.back(), "ITEM.003");
    // Another program makes the last file after the check for club files.
    tree.Write("club/ITEM.003", "theirs");
    // Caught by hand, not with EXPECT_THROW, because the message is examined as well.
    try {
      staged.Install(names);
      // Reached when Install returns normally, which would otherwise pass unnoticed.
      ADD_FAILURE() << "installed over an existing file";
    } catch (const tool::Refusal& r) {
      EXPECT_NE(r.message.find("ITEM.003"), std::string::npos);
    }
  }
  // Theirs is kept, none of ours stays, and the staging directory is gone.
  EXPECT_EQ(tree.Snapshot(),
            (std::map<std::string, std::string>{{"club", "/"}, {"club/ITEM.003", "theirs"}}));
}

TEST(InitTest, EmptyFilesThatGaveWayComeBackWhenTheInstallFails) {
  TempTree tree;
  std::filesystem::create_directory(tree.Path("club"));
  tree.Write("club/ITEM.001", "");
  tree.Write("club/ITEM.002", "");
  {
    tool::StagedFiles staged(tree.Path("club"));
    std::vector<std::string_view> names = tool::WriteNewClub(staged.Files(), true);
    tree.Write("club/ITEM.003", "theirs");
    // Called with true, unlike in the test before, as empty club files already stand where the
    // demo's are to go. The later conflict on ITEM.003 must undo that replacement.
    EXPECT_THROW(staged.Install(names, true), tool::Refusal);
  }
  // ITEM.001 and ITEM.002 must be back with no content; demo data left in them would show as a
  // difference.
  EXPECT_EQ(tree.Snapshot(), (std::map<std::string, std::string>{{"club", "/"},
                                                                 {"club/ITEM.001", ""},
                                                                 {"club/ITEM.002", ""},
                                                                 {"club/ITEM.003", "theirs"}}));
}

TEST(InitTest, DemoClubHoldsCoursesInOrderAndGolfersWithConsistentScores) {
  TempTree tree;
  ASSERT_EQ(Bravello({"init", tree.Path("demo"), "--demo"}).status, 0);

  std::string courseBytes = tree.Read("demo/ITEM.002");
  // Fatal, as the loop below copies whole records and would read past the end if the last one were
  // short.
  ASSERT_EQ(courseBytes.size() % kCourseRecordSize, 0U);
  std::vector<CourseRecord> courses;
  std::set<float> ratings;
  for (std::size_t at = 0; at < courseBytes.size(); at += kCourseRecordSize) {
    std::array<std::uint8_t, kCourseRecordSize> rec{};
    std::copy_n(courseBytes.begin() + static_cast<std::ptrdiff_t>(at), kCourseRecordSize,
                rec.begin());
    courses.push_back(DecodeCourse(rec));
    // The ratings are counted from 1, so element 0 of the array is not looked at.
    for (int k = 1; k <= kCourseRatings; ++k) {
      float rating = courses.back().courseRatings[static_cast<std::size_t>(k)];
      EXPECT_TRUE(rating >= 64 && rating <= 84) << rating;  // the 18-hole limits
      // Collected to check further down that the demo golfers' rounds were played on ratings that
      // some course has.
      ratings.insert(rating);
    }
  }
  ASSERT_GE(courses.size(), 3U);
  for (std::size_t i = 1; i < courses.size(); ++i) {
    // Strictly less, so the test refuses equal course names as well as a wrong order.
    EXPECT_LT(courses[i - 1].courseId.Trimmed(), courses[i].courseId.Trimmed());
  }

  std::string golferBytes = tree.Read("demo/ITEM.001");
  ASSERT_EQ(golferBytes.size() % kGolferRecordSize, 0U);
  std::set<std::string> passwords;
  int withScores = 0;
  // n counts the records from 1 and is also the card number expected in each.
  for (std::size_t at = 0, n = 1; at < golferBytes.size(); at += kGolferRecordSize, ++n) {
    std::array<std::uint8_t, kGolferRecordSize> rec{};
    std::copy_n(golferBytes.begin() + static_cast<std::ptrdiff_t>(at), kGolferRecordSize,
                rec.begin());
    GolferRecord r = DecodeGolfer(rec);
    std::string plain = LowerPassword(r.password);
    EXPECT_TRUE(CanStorePassword(plain)) << plain;
    // The insertion reports false for a password already seen, so two golfers cannot share one.
    EXPECT_TRUE(passwords.insert(plain).second) << plain;
    EXPECT_EQ(r.cardNumber, static_cast<std::int16_t>(n));
    EXPECT_EQ(r.addMark, 'A');
    EXPECT_EQ(r.deleteMark, ' ');
    EXPECT_EQ(r.spareWord, 0);
    ASSERT_TRUE(r.totalScores >= 0 && r.totalScores <= kScoreSlots);
    // The rounds fill the slots from 1 without gaps: with 3 rounds, slots 1 to 3 hold a score
    // within 54 to 134 and a known rating, and all later slots must be 0.
    for (int i = 1; i <= kScoreSlots; ++i) {
      if (i <= r.totalScores) {
        EXPECT_TRUE(r.scores[i] >= 54 && r.scores[i] <= 134) << plain << " " << i;
        EXPECT_TRUE(ratings.contains(r.ratings[i])) << plain << " " << i;
      } else {
        EXPECT_EQ(r.scores[i], 0) << plain << " " << i;
        EXPECT_EQ(r.ratings[i], 0.0f) << plain << " " << i;
      }
    }
    // A golfer without rounds has no newest round to compare and nothing to compute a handicap
    // from, so the remaining checks are passed over.
    if (r.totalScores == 0) {
      EXPECT_EQ(r.handicap, 0.0f) << plain;
      continue;
    }
    ++withScores;
    // Slot 1 is the newest round, so the last score and rating must repeat it.
    EXPECT_EQ(r.lastScore, r.scores[1]) << plain;
    EXPECT_EQ(r.lastRating, r.ratings[1]) << plain;
    // Handicap needs places for the differentials and their sum; the test uses its return value
    // alone, computed anew from the record's rounds.
    ScoreSlots differentials{};
    std::int16_t sum = 0;
    EXPECT_EQ(r.handicap, Handicap(r.scores, r.ratings, r.totalScores, differentials, sum))
        << plain;
  }
  EXPECT_GE(withScores, 3);
  EXPECT_EQ(tree.Read("demo/ITEM.099"), "");
}

// The demo's journal tells how its golfers came to be: each added on the start date, then its
// rounds in turn, each line's handicap leading to the next and the last to the record's, every
// round the record holds found in its slot, older ones gone; the directory's making last.
TEST(InitTest, DemoClubsJournalLeadsToItsGolfersRecords) {
  TempTree tree;
  ASSERT_EQ(Bravello({"init", tree.Path("demo"), "--demo"}).status, 0);
  const JournalContents journal = ParseJournal(tree.Read("demo/ITEM.005"));
  ASSERT_TRUE(journal.unreadableLines.empty());
  ASSERT_FALSE(journal.entries.empty());
  EXPECT_EQ(journal.entries.back().event, JournalEvent::kInit);
  EXPECT_EQ(journal.entries.back().newValue, "demo");
  for (std::size_t i = 1; i < journal.entries.size(); ++i) {
    // The first 19 characters are the date and the time to the second, so text order is time
    // order. Strictly less means that no two neighbouring lines may fall in the same second.
    EXPECT_LT(journal.entries[i - 1].time.substr(0, 19), journal.entries[i].time.substr(0, 19));
  }

  std::string golferBytes = tree.Read("demo/ITEM.001");
  int leftTheRecord = 0;
  for (std::size_t at = 0; at < golferBytes.size(); at += kGolferRecordSize) {
    std::array<std::uint8_t, kGolferRecordSize> rec{};
    std::copy_n(golferBytes.begin() + static_cast<std::ptrdiff_t>(at), kGolferRecordSize,
                rec.begin());
    const GolferRecord g = DecodeGolfer(rec);
    SCOPED_TRACE(g.cardNumber);
    const std::vector<JournalEntry> lines = EntriesOfCard(journal.entries, g.cardNumber);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().event, JournalEvent::kAdd);
    EXPECT_EQ(lines.front().newValue, g.startDate.Trimmed());
    const std::string start = g.startDate.Trimmed();
    // Turns the stored month-day-year into the journal's order: "03-02-2023" becomes "2023-03-02".
    EXPECT_EQ(lines.front().time.substr(0, 10),
              start.substr(6, 4) + "-" + start.substr(0, 2) + "-" + start.substr(3, 2));
    // Carries the handicap from line to line. It starts at 0 for a golfer just added, and each
    // score line must begin with the value the line before it ended with.
    float handicap = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].event, JournalEvent::kScore);
      EXPECT_EQ(lines[i].handicapBefore, handicap);
      // A line without a handicap puts -1 into the chain, so that the gap is not taken for a
      // handicap of 0.
      handicap = lines[i].handicapAfter.value_or(-1);
    }
    EXPECT_EQ(handicap, g.handicap);
    // A multiset, so that two journal lines matched to the same slot count twice and fail the
    // comparison; a plain set would hide it.
    std::multiset<int> slots;
    for (const std::optional<int>& slot : RoundsInRecord(lines, g)) {
      // A round no longer in the record has no slot and is left out here.
      if (slot) slots.insert(*slot);
    }
    std::multiset<int> held;
    for (int i = 1; i <= g.totalScores; ++i) held.insert(i);
    EXPECT_EQ(slots, held);
    // Leaves out the line of the adding and the rounds still held: 8 lines with 5 rounds in the
    // record mean 2 rounds that have dropped out.
    leftTheRecord += static_cast<int>(lines.size()) - 1 - g.totalScores;
  }
  // At least one round must have left a record, or the demo would not show that case at all.
  EXPECT_GT(leftTheRecord, 0);
}

}  // namespace
}  // namespace bravello::test
