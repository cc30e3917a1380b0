// bravello backup: a copy of the club files in a new directory, all or none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/posix_filesystem.h"
#include "tool_fixture.h"

namespace bravello::test {
namespace {

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Bravello({"init", Club(), "--demo"}).status, 0);
    ASSERT_EQ(Bravello({"settings", Club(), "--manager-password"}, "Fore\n").status, 0);
    // A partial record and a file that is not the club's: copied and left alone.
    tree.Write("club/ITEM.001", tree.Read("club/ITEM.001") + "tail");
    tree.Write("club/notes.txt", "mine");
  }
  [[nodiscard]] std::string Club() const { return tree.Path("club"); }
  CommandRun Backup(const std::string& dest) {
    return Bravello({"backup", Club(), tree.Path(dest)});
  }
  // The club files of a directory of the tree, by name.
  [[nodiscard]] std::map<std::string, std::string> ClubFiles(const std::string& dir) const {
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : tree.Snapshot(dir)) {
      std::string base = std::filesystem::path(name).filename().string();
      if (base.starts_with("ITEM.")) out[base] = bytes;
    }
    return out;
  }
  TempTree tree;
};

TEST_F(BackupTest, CopiesEveryClubFileByteForByteIntoANewDirectory) {
  CommandRun run = Backup("saved/monday");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Copied ITEM.001, ITEM.002, ITEM.003, ITEM.004, ITEM.005, ITEM.099 from " +
                         Club() + " to " + tree.Path("saved/monday") + ".\n");
  auto copy = tree.Snapshot("saved/monday");
  EXPECT_EQ(copy.size(), 6u);  // nothing else, no staging left behind
  EXPECT_EQ(ClubFiles("saved/monday"), ClubFiles("club"));
  EXPECT_EQ(ClubFiles("club").size(), 6u);

  // The copy is a club of its own, its files with their times: check reads it as the club.
  for (const auto& [name, bytes] : ClubFiles("club")) {
    EXPECT_EQ(std::filesystem::last_write_time(tree.Path("club/" + name)),
              std::filesystem::last_write_time(tree.Path("saved/monday/" + name)))
        << name;
  }
  CommandRun check = Bravello({"check", tree.Path("saved/monday")});
  EXPECT_NE(check.out.find("ITEM.001: ends in 4 bytes of a partial record"), std::string::npos)
      << check.out;
  auto changedAfter = [](const std::string& out) {  // the files those warnings name
    std::vector<std::string> names;
    for (std::size_t at = out.find(" was changed after"); at != std::string::npos;
         at = out.find(" was changed after", at + 1)) {
      names.push_back(out.substr(at - 8, 8));
    }
    return names;
  };
  EXPECT_EQ(changedAfter(check.out), changedAfter(Bravello({"check", Club()}).out)) << check.out;
}

// The directories of `dir`, by name (hidden ones too).
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(BackupTest, IntoAnExistingDirectoryEachBackupGetsADatedOneAndKeepDropsTheOldest) {
  std::filesystem::create_directory(tree.Path("daily"));
  tree.Write("daily/notes.txt", "not a backup");
  std::filesystem::create_directory(tree.Path("daily/2019-01-01_old"));  // not a dated name
  for (int i = 0; i < 3; ++i) {
    CommandRun run = Backup("daily");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(
        run.out.starts_with("Copied ITEM.001, ITEM.002, ITEM.003, ITEM.004, ITEM.005, "
                            "ITEM.099 from " +
                            Club() + " to " + tree.Path("daily/")))
        << run.out;
  }
  std::vector<std::string> names = Entries(tree.Path("daily"));
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], "2019-01-01_old");
  for (int i = 1; i <= 3; ++i) {
    const std::string& n = names[static_cast<std::size_t>(i)];
    EXPECT_EQ(n.size() >= 17 && n[4] == '-' && n[10] == '_', true) << n;
    EXPECT_EQ(ClubFiles("daily/" + n), ClubFiles("club")) << n;
  }
  EXPECT_EQ(names[4], "notes.txt");

  // Two more with --keep 2: the two newest stay, the others go; what is not a backup stays.
  CommandRun kept = Bravello({"backup", Club(), tree.Path("daily"), "--keep", "2"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(
      kept.out.find("Removed the oldest backups beyond 2: " + names[1] + " " + names[2] + ".\n"),
      std::string::npos)
      << kept.out;
  ASSERT_EQ(Bravello({"backup", Club(), tree.Path("daily"), "--keep", "2"}).status, 0);
  std::vector<std::string> left = Entries(tree.Path("daily"));
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[0], "2019-01-01_old");
  EXPECT_EQ(left[3], "notes.txt");
  EXPECT_GT(left[2], left[1]);

  // --keep with a missing DEST makes it and starts the series.
  ASSERT_EQ(Bravello({"backup", Club(), tree.Path("series"), "--keep", "3"}).status, 0);
  ASSERT_EQ(Entries(tree.Path("series")).size(), 1u);
  EXPECT_EQ(ClubFiles("series/" + Entries(tree.Path("series"))[0]), ClubFiles("club"));
  for (const char* bad : {"0", "x", ""}) {
    EXPECT_EQ(Bravello({"backup", Club(), tree.Path("daily"), "--keep", bad}).status, 2) << bad;
  }
}

// --keep counts and removes only the backups this user made before this one: the one just made
// stays, whatever the others are called; one dated later (a clock once ahead), another user's,
// and one with a directory planted in it are left alone.
TEST_F(BackupTest, KeepRemovesOnlyOwnOlderBackupsAndNeverTheNewOne) {
  std::filesystem::create_directories(tree.Path("daily"));
  ASSERT_EQ(Backup("daily").status, 0);
  const std::string older = Entries(tree.Path("daily"))[0];
  std::filesystem::create_directories(tree.Path("daily/2019-01-01_000000/inside"));
  std::filesystem::create_directories(tree.Path("daily/2099-01-01_000000"));
  std::filesystem::create_directories(tree.Path("daily/2099-01-02_000000"));
  const bool root = ::geteuid() == 0;
  if (root) {
    std::filesystem::create_directories(tree.Path("daily/2018-01-01_000000"));
    ASSERT_EQ(::chown(tree.Path("daily/2018-01-01_000000").c_str(), 65534, 65534), 0);
  }

  const std::vector<std::string> before = Entries(tree.Path("daily"));
  CommandRun run = Bravello({"backup", Club(), tree.Path("daily"), "--keep", "1"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> left = Entries(tree.Path("daily"));
  std::string made;
  for (const std::string& n : left) {
    if (std::find(before.begin(), before.end(), n) == before.end()) made = n;
  }
  ASSERT_FALSE(made.empty()) << run.out;
  EXPECT_EQ(std::find(left.begin(), left.end(), older), left.end()) << run.out;
  EXPECT_TRUE(ClubFiles("daily/" + made) == ClubFiles("club"));
  for (const char* stays : {"2019-01-01_000000", "2099-01-01_000000", "2099-01-02_000000"}) {
    EXPECT_NE(std::find(left.begin(), left.end(), stays), left.end()) << stays;
  }
  EXPECT_TRUE(std::filesystem::exists(tree.Path("daily/2019-01-01_000000/inside")));
  if (root) {
    EXPECT_TRUE(std::filesystem::exists(tree.Path("daily/2018-01-01_000000")));
  }
  EXPECT_NE(run.out.find("Removed the oldest backups beyond 1: " + older + ".\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("left, since they hold more than a backup's files: 2019-01-01_000000"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("left alone: 2099-01-01_000000 2099-01-02_000000"), std::string::npos)
      << run.err;
}

// A staging directory that a killed backup left is removed by the next one; one that a running
// backup holds is left alone.
TEST_F(BackupTest, TheNextBackupRemovesAStaleStagingDirectory) {
  // Stale: an hour old. Held: as old, but a backup holds it. Young: made just now, perhaps by
  // a backup that has not taken its lock yet.
  std::filesystem::create_directories(tree.Path("daily/.bravello-new-stale/"));
  tree.Write("daily/.bravello-new-stale/ITEM.001", "half");
  std::filesystem::create_directories(tree.Path("daily/.bravello-new-held"));
  std::filesystem::create_directories(tree.Path("daily/.bravello-new-young"));
  for (const char* old : {"daily/.bravello-new-stale", "daily/.bravello-new-held"}) {
    std::filesystem::last_write_time(
        tree.Path(old), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  int held = ::open(tree.Path("daily/.bravello-new-held").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_EQ(Backup("daily").status, 0);
  std::vector<std::string> names = Entries(tree.Path("daily"));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], ".bravello-new-held");
  EXPECT_EQ(names[1], ".bravello-new-young");
  ::close(held);
  // A new DEST is staged beside it: a stale one there goes too.
  std::filesystem::create_directories(tree.Path("saved/.bravello-new-gone"));
  std::filesystem::last_write_time(
      tree.Path("saved/.bravello-new-gone"),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(Backup("saved/tuesday").status, 0);
  EXPECT_EQ(Entries(tree.Path("saved")), std::vector<std::string>{"tuesday"});
}

TEST_F(BackupTest, AnInterruptedPurgeIsCopiedWithItsFiles) {
  std::filesystem::rename(tree.Path("club/ITEM.001"), tree.Path("club/ITEM.050"));
  tree.Write("club/ITEM.010", "");
  CommandRun run = Backup("copy");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("interrupted purge"), std::string::npos) << run.err;
  EXPECT_EQ(ClubFiles("copy"), ClubFiles("club"));
  EXPECT_EQ(ClubFiles("copy").count("ITEM.050"), 1u);
}

TEST_F(BackupTest, RefusesAnExistingDestinationAndABusyClubWritingNothing) {
  std::filesystem::create_directory(tree.Path("full"));
  tree.Write("full/old.txt", "old");
  tree.Write("file", "a file");
  const auto before = tree.Snapshot();
  struct Case {
    std::string dest;
    const char* message;
  };
  std::filesystem::create_directory_symlink(Club(), tree.Path("link"));
  const char* const inside = "the copy would be inside the club directory";
  for (const Case& c : std::vector<Case>{{"file", "exists and is not a directory"},
                                         {"file/below", "cannot create the directory"},
                                         {"club", inside},
                                         {"club/", inside},
                                         {"club/bk", inside},
                                         {"club/new/bk", inside},
                                         {"link/bk", inside},
                                         {"club/../club/bk", inside}}) {
    CommandRun run = Backup(c.dest);
    EXPECT_EQ(run.status, 1) << c.dest;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.dest << ": " << run.err;
    EXPECT_TRUE(tree.Snapshot() == before) << c.dest;
  }
  {
    OtherProgram program(Club());  // inside an operation
    CommandRun run = Backup("new/copy");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("inside an operation there"), std::string::npos) << run.err;
  }
  std::filesystem::create_directory(tree.Path("plain"));
  CommandRun plain = Bravello({"backup", tree.Path("plain"), tree.Path("new/copy")});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("holds no club files"), std::string::npos) << plain.err;
  EXPECT_FALSE(std::filesystem::exists(tree.Path("new")));
  // A backup made to a new name holds club files: the same command again refuses to put a
  // backup inside it.
  ASSERT_EQ(Backup("d/newone").status, 0);
  const auto made = tree.Snapshot("d");
  CommandRun again = Backup("d/newone");
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("d/newone holds club files itself"), std::string::npos) << again.err;
  EXPECT_TRUE(tree.Snapshot("d") == made);
  EXPECT_EQ(Backup("d").status, 0);  // d is a directory of backups: a dated one beside newone
  EXPECT_EQ(Bravello({"backup", Club()}).status, 2);
  EXPECT_EQ(Bravello({"backup", Club(), tree.Path("a"), tree.Path("b")}).status, 2);
}

}  // namespace
}  // namespace bravello::test
