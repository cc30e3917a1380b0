// bravello restore: a backup checked, the club's files kept beside it, the backup's put in
// place and journalled; and a restore cut off after its commit finished by the next start.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "data/club_files.h"
#include "data/journal.h"
#include "data/restore_files.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "platform/keys.h"
#include "player/main_menu.h"
#include "tool_bench.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

namespace fs = std::filesystem;

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Bravello({"init", Club(), "--demo"}).status, 0);
    fs::create_directory(tree.Path("backups"));
    ASSERT_EQ(Bravello({"backup", Club(), tree.Path("backups")}).status, 0);
    backup = tree.Path("backups/") +
             fs::directory_iterator(tree.Path("backups"))->path().filename().string();
    before = ClubFiles(backup);
    // Changes after the backup: a course less, a manager's password.
    ASSERT_EQ(Bravello({"courses", Club(), "remove", "PIN"}).status, 0);
    ASSERT_EQ(Bravello({"settings", Club(), "--manager-password"}, "Fore\n").status, 0);
  }
  [[nodiscard]] std::string Club() const { return club.Path(); }
  // The ITEM files of a directory, by name (but the lock file, which is no backup's).
  static std::map<std::string, std::string> ClubFiles(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.starts_with("ITEM.") && name != kLockFileName) {
        out[name] = ReadFileBytes(e.path().string());
      }
    }
    return out;
  }
  TempDir club;
  TempTree tree;
  std::string backup;
  std::map<std::string, std::string> before;
};

TEST_F(RestoreTest, PutsTheBackupBackAndKeepsTheFilesItReplaces) {
  const auto changed = ClubFiles(Club());
  CommandRun run = Bravello({"restore", backup, Club()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Restored ITEM.001, ITEM.002, ITEM.003, ITEM.099 from " + backup +
                                  " to " + Club() +
                                  ".\nRemoved ITEM.004, which the backup does not have.\n"
                                  "The manager's module now opens without a password: "
                                  "bravello settings " +
                                  Club() +
                                  " --manager-password sets one.\n"
                                  "The files before are kept in " +
                                  tree.Path("backups/")))
      << run.out;
  auto now = ClubFiles(Club());
  for (const char* name : {"ITEM.001", "ITEM.002", "ITEM.003", "ITEM.099"}) {
    EXPECT_EQ(now[name], before[name]) << name;
  }
  EXPECT_EQ(now.count("ITEM.004"), 0U);
  // The journal goes on: the backup's lines (the demo's, ending with its making), the changes
  // since, and the restore.
  const std::vector<JournalEntry> journal = ParseJournal(now["ITEM.005"]).entries;
  ASSERT_EQ(journal.size(), ParseJournal(changed.at("ITEM.005")).entries.size() + 1);
  ASSERT_GE(journal.size(), 4U);
  const std::size_t n = journal.size();
  EXPECT_EQ(journal[n - 4].event, JournalEvent::kInit);
  EXPECT_EQ(journal[n - 3].event, JournalEvent::kCourseRemove);
  EXPECT_EQ(journal[n - 2].event, JournalEvent::kManagerPasswordSet);
  EXPECT_EQ(journal[n - 1].event, JournalEvent::kRestore);
  EXPECT_EQ(journal[n - 1].newValue, backup);
  // The files before are a backup of their own, beside the one restored.
  const std::string kept = journal[n - 1].oldValue;
  ASSERT_TRUE(kept.ends_with("-before-restore")) << kept;
  auto keptFiles = ClubFiles(kept);
  EXPECT_EQ(keptFiles, changed);
  EXPECT_EQ(Bravello({"check", Club()}).status, 0);
}

TEST_F(RestoreTest, RefusesWhatIsNoSoundBackupChangingNothing) {
  const auto clubBefore = ClubFiles(Club());
  std::ofstream(backup + "/ITEM.002", std::ios::binary | std::ios::app) << "x";  // a partial record
  struct Case {
    std::string from;
    std::string message;
  };
  fs::create_directory(tree.Path("empty"));
  fs::copy(backup, Club() + "/bk");
  const Case cases[] = {
      {Club(), "is the club directory " + Club() + " or inside it"},
      {Club() + "/bk", "is the club directory " + Club() + " or inside it"},
      {backup, "is not a backup to restore (bravello check):\n  ITEM.002: "},
      {tree.Path("backups"),
       "holds backups, not club files: name one of them, such as the newest, " +
           tree.Path("backups/")},
      {tree.Path("empty"), "holds no club files; nothing was changed"},
      {tree.Path("missing"), "no such directory"},
  };
  for (const Case& c : cases) {
    CommandRun run = Bravello({"restore", c.from, Club()});
    EXPECT_EQ(run.status, 1) << c.from;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ClubFiles(Club()), clubBefore) << c.from;
  }
  // A club directory inside the backup.
  CommandRun within = Bravello({"restore", backup, backup + "/club"});
  EXPECT_EQ(within.status, 1);
  EXPECT_NE(within.err.find("is inside the backup"), std::string::npos) << within.err;
  EXPECT_FALSE(fs::exists(backup + "/club"));
  EXPECT_EQ(Bravello({"restore", backup}).status, 2);
}

// What works as it stands is restored and named, never a reason to refuse: a handicap import
// --keep-handicaps stored, a backup's file with a second name (a backup tree made with links).
TEST_F(RestoreTest, RestoresWhatTheRecordsHoldAsItIsAndNamesIt) {
  struct Case {
    std::string name;
    std::function<void()> make;  // changes the club, then the backup is taken
    std::string note;            // after "bravello: note: ...:\n  "
  };
  const std::vector<Case> cases = {
      {"kept handicap",
       [&] {
         tree.Write("half.csv",
                    "password,lastName,firstName,score1,rating1,score2,rating2,handicap,"
                    "cardNumber\nHALF,Half,Even,85,70.5,86,70.5,2.5,50\n");
         ASSERT_EQ(
             Bravello({"golfers", Club(), "import", tree.Path("half.csv"), "--keep-handicaps"})
                 .status,
             0);
       },
       "ITEM.001: record 7: the handicap is 2.5 where the scores give 13.44\n"},
      {"file with two names", [] {}, "ITEM.002: has 2 names"},
  };
  for (const Case& c : cases) {
    c.make();
    const std::string from = tree.Path("copy");
    ASSERT_EQ(Bravello({"backup", Club(), from}).status, 0);
    if (c.name == "file with two names")
      fs::create_hard_link(from + "/ITEM.002", tree.Path("link"));
    const auto backedUp = ClubFiles(from);
    ASSERT_EQ(Bravello({"courses", Club(), "remove", "OAK"}).status, 0);
    CommandRun run = Bravello({"restore", from, Club()});
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find("bravello: note: the restored files hold what bravello check "
                           "reports:\n  " +
                           c.note),
              std::string::npos)
        << c.name << ": " << run.err;
    auto now = ClubFiles(Club());
    EXPECT_EQ(now["ITEM.001"], backedUp.at("ITEM.001")) << c.name;
    EXPECT_EQ(now["ITEM.002"], backedUp.at("ITEM.002")) << c.name;
    fs::remove_all(from);
    fs::remove(tree.Path("link"));
  }
  // check names the kept handicap as the problem it is, its number once.
  CommandRun check = Bravello({"check", Club()});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("ITEM.001: record 7: the handicap is 2.5 where the scores give 13.44\n"),
            std::string::npos)
      << check.out;
}

// After a restore, history and the plot follow the record as the backup left it: the round
// entered since the backup is gone from it, the one before holds slot 1 again.
TEST(RestoreRounds, HistoryAndThePlotMarkTheRoundsOfTheRestoredRecord) {
  TempDir dir;
  TempTree tree;
  MakeFaultClub(dir);
  auto enterRound = [&](const char* score) {
    Program p(kPelwin, dir);
    p.machine.Type(std::string("RCACE\rA\r") + score + "\r70\rn\rS\x1b");
    p.machine.Ext(scan::kF2).Press(Key(' '));
    p.Run(PlayerMainMenu);
    ASSERT_FALSE(p.exhausted) << p.exhaustedWhy << "\n" << p.Dump();
  };
  enterRound("72");
  ASSERT_EQ(Bravello({"backup", dir.Path(), tree.Path("bk")}).status, 0);
  enterRound("99");
  ASSERT_EQ(Bravello({"restore", tree.Path("bk"), dir.Path()}).status, 0);

  ASSERT_EQ(ReadGolfers(dir)[1].scores[1], 72);

  CommandRun history = Bravello({"history", dir.Path(), "--card", "1"});
  auto lineOf = [&](const std::string& round) {
    const std::size_t at = history.out.find(round);
    return at == std::string::npos ? std::string()
                                   : history.out.substr(at, history.out.find('\n', at) - at);
  };
  EXPECT_TRUE(lineOf("round 72 on 70").ends_with("[in the record, slot 1]")) << history.out;
  EXPECT_FALSE(lineOf("round 99 on 70").empty()) << history.out;
  EXPECT_EQ(lineOf("round 99 on 70").find("[in the record"), std::string::npos) << history.out;
  CommandRun plot =
      Bravello({"history", dir.Path(), "--card", "1", "--plot", tree.Path("ace.svg")});
  EXPECT_TRUE(Shows(plot.out, "2 rounds (1 counting now)")) << plot.out;
}

// A restore cut off after its commit: bravello refuses to read the half-changed files, check
// names them, and the next start of a module finishes it.
TEST_F(RestoreTest, ACutOffRestoreIsFinishedByTheNextStart) {
  club.Write("ITEM.002.restore", before["ITEM.002"]);
  club.Write("ITEM.restore", "put ITEM.001\nput ITEM.002\nremove ITEM.004\n");
  CommandRun listed = Bravello({"golfers", Club()});
  EXPECT_EQ(listed.status, 1);
  EXPECT_NE(listed.err.find("a restore cut off while it put the backup's files in place"),
            std::string::npos)
      << listed.err;
  CommandRun check = Bravello({"check", Club()});
  EXPECT_NE(check.out.find("restore: ITEM.restore: a restore cut off"), std::string::npos)
      << check.out;

  Program p(kMardek, club);
  p.machine.Ext(scan::kF2).Press(Key(' '));
  p.Run(ManagerMainMenu);
  auto now = ClubFiles(Club());
  EXPECT_EQ(now["ITEM.002"], before["ITEM.002"]);
  EXPECT_EQ(now.count("ITEM.004"), 0U);
  EXPECT_EQ(now.count("ITEM.restore"), 0U);
  EXPECT_EQ(now.count("ITEM.002.restore"), 0U);
  EXPECT_EQ(Bravello({"check", Club()}).status, 0) << Bravello({"check", Club()}).out;
}

}  // namespace
}  // namespace bravello::test
