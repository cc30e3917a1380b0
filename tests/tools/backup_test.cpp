// bravello backup: a copy of the club files in a new directory, all or none.
#include <gtest/gtest.h>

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

  // An empty directory is fine too, and the copy is a club of its own.
  std::filesystem::create_directory(tree.Path("empty"));
  ASSERT_EQ(Backup("empty").status, 0);
  EXPECT_EQ(ClubFiles("empty"), ClubFiles("club"));
  CommandRun check = Bravello({"check", tree.Path("empty")});
  EXPECT_NE(check.out.find("ITEM.001: ends in 4 bytes of a partial record"), std::string::npos)
      << check.out;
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
  for (const Case& c : std::vector<Case>{{"full", "is not empty"},
                                         {"file", "exists and is not a directory"},
                                         {"file/below", "cannot create the directory"}}) {
    CommandRun run = Backup(c.dest);
    EXPECT_EQ(run.status, 1) << c.dest;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.dest << ": " << run.err;
    EXPECT_TRUE(tree.Snapshot() == before) << c.dest;
  }
  {
    PosixFileSystem program(Club());
    ASSERT_TRUE(program.TryHoldDirectory());
    CommandRun run = Backup("new/copy");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("in use by another program"), std::string::npos) << run.err;
  }
  std::filesystem::create_directory(tree.Path("plain"));
  CommandRun plain = Bravello({"backup", tree.Path("plain"), tree.Path("new/copy")});
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.err.find("holds no club files"), std::string::npos) << plain.err;
  EXPECT_FALSE(std::filesystem::exists(tree.Path("new")));
  EXPECT_EQ(Bravello({"backup", Club()}).status, 2);
  EXPECT_EQ(Bravello({"backup", Club(), tree.Path("a"), tree.Path("b")}).status, 2);
}

}  // namespace
}  // namespace bravello::test
