#include "platform/real/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness/headless_machine.h"

namespace bravello::test {

namespace {

void Program(const TempDir& dir, const std::string& name, bool executable = true) {
  dir.Write(name, "#!/bin/sh\n");
  ::chmod(dir.File(name).c_str(), executable ? 0755 : 0644);
}

// Runs in the club directory, as the programs do, and goes back afterwards.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(club.Path());
  }
  void TearDown() override { std::filesystem::current_path(before_); }

  TempDir club, installed;

 private:
  std::filesystem::path before_;
};

TEST_F(LauncherTest, ClubDirectoryFirstThenTheProgramsOwn) {
  Program(installed, "TALBEN");
  Program(installed, "VESKAL");
  Program(club, "VESKAL");
  EXPECT_EQ(FindSuiteProgram("TALBEN", installed.Path()), installed.File("TALBEN"));
  EXPECT_EQ(FindSuiteProgram("VESKAL", installed.Path()),
            std::filesystem::canonical(club.Path()).string() + "/VESKAL");
  EXPECT_FALSE(FindSuiteProgram("NUBRIK", installed.Path()));
}

TEST_F(LauncherTest, OnlyExecutableFilesByPlainNames) {
  Program(club, "QUORAN", false);
  std::filesystem::create_directory(club.File("SIVREL"));
  Program(installed, "DOMVAR");
  EXPECT_FALSE(FindSuiteProgram("QUORAN", installed.Path()));
  EXPECT_FALSE(FindSuiteProgram("SIVREL", installed.Path()));
  const std::string up =
      "../" + std::filesystem::path(installed.Path()).filename().string() + "/DOMVAR";
  EXPECT_FALSE(FindSuiteProgram(up, club.Path()));
  EXPECT_FALSE(FindSuiteProgram("", installed.Path()));
  EXPECT_FALSE(FindSuiteProgram("..", installed.Path()));
}

TEST(ProgramDirectoryTest, TheDirectoryOfTheRunningFile) {
  EXPECT_EQ(ProgramDirectory("ignored"),
            std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace

}  // namespace bravello::test
