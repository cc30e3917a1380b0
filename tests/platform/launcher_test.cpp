#include "platform/real/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "harness/error_of.h"
#include "harness/headless_machine.h"
#include "platform/errors.h"

namespace bravello::test {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// A program that leaves a mark beside itself when it runs.
void Program(const TempDir& dir, const std::string& name, mode_t mode = 0755) {
  dir.Write(name, "#!/bin/sh\necho ran > " + dir.File("ran-" + name) + "\n");
  ::chmod(dir.File(name).c_str(), mode);
}

// Runs in the club directory, as the programs do, and goes back afterwards.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(club.Path());
  }
  void TearDown() override { fs::current_path(before_); }

  [[nodiscard]] std::string InClub(const std::string& name) const {
    return fs::canonical(club.Path()).string() + "/" + name;
  }

  TempDir club, installed;

 private:
  fs::path before_;
};

// The suite's own programs come from the installed suite alone: one planted in the club
// directory never runs in their place, nor where the suite has none of that name.
TEST_F(LauncherTest, TheSuitesProgramsOnlyFromTheInstalledSuite) {
  Program(installed, "TALBEN");
  Program(club, "TALBEN");
  Program(club, "VESKAL");
  EXPECT_EQ(FindSuiteProgram("TALBEN", installed.Path(), ProgramKind::kSuite),
            installed.File("TALBEN"));
  EXPECT_FALSE(FindSuiteProgram("VESKAL", installed.Path(), ProgramKind::kSuite));
  EXPECT_FALSE(FindSuiteProgram("NUBRIK", installed.Path(), ProgramKind::kSuite));
  // An exit program of the club: the installed one first.
  Program(installed, "SIVREL");
  Program(club, "SIVREL");
  EXPECT_EQ(FindSuiteProgram("SIVREL", installed.Path(), ProgramKind::kClub),
            installed.File("SIVREL"));
}

// A club's exit program from the club directory only when it is its owner's alone.
TEST_F(LauncherTest, AClubDirectorysProgramOnlyWhenNoOneButItsOwnerCanChangeIt) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    std::function<void()> make;
    int error;  // 0: found
  } cases[] = {
      {"owner's alone", [&] { Program(club, "SIVREL", 0755); }, 0},
      {"group may write", [&] { Program(club, "SIVREL", 0775); }, 70},
      {"others may write", [&] { Program(club, "SIVREL", 0757); }, 70},
      {"another user's",
       [&] {
         Program(club, "SIVREL", 0755);
         if (root) ::chown(club.File("SIVREL").c_str(), kNobody, kNobody);
       },
       root ? 70 : 0},
      {"a second name",
       [&] {
         Program(club, "SIVREL", 0755);
         fs::create_hard_link(club.File("SIVREL"), installed.File("elsewhere"));
       },
       70},
      {"a link",
       [&] {
         Program(installed, "target", 0755);
         fs::create_symlink(installed.File("target"), club.File("SIVREL"));
       },
       70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(club.File("SIVREL"));
    fs::remove(installed.File("elsewhere"));
    fs::remove(installed.File("target"));
    c.make();
    EXPECT_EQ(ErrorOf([&] { FindSuiteProgram("SIVREL", installed.Path(), ProgramKind::kClub); }),
              c.error);
    if (c.error == 0) {
      EXPECT_EQ(FindSuiteProgram("SIVREL", installed.Path(), ProgramKind::kClub), InClub("SIVREL"));
    }
  }
}

TEST_F(LauncherTest, OnlyExecutableFilesByPlainNames) {
  Program(club, "QUORAN", 0644);
  fs::create_directory(club.File("DOMVAR"));
  Program(installed, "DOMVAR", 0644);
  EXPECT_FALSE(FindSuiteProgram("QUORAN", installed.Path(), ProgramKind::kClub));
  EXPECT_FALSE(FindSuiteProgram("DOMVAR", installed.Path(), ProgramKind::kClub));
  Program(installed, "SIVREL");
  const std::string up = "../" + fs::path(installed.Path()).filename().string() + "/SIVREL";
  EXPECT_FALSE(FindSuiteProgram(up, club.Path(), ProgramKind::kClub));
  EXPECT_FALSE(FindSuiteProgram("", installed.Path(), ProgramKind::kClub));
  EXPECT_FALSE(FindSuiteProgram("..", installed.Path(), ProgramKind::kClub));
}

// The club's program is checked again on the file that is started: a script that passed the
// look-up runs (through its descriptor), one that others could change by then does not.
TEST_F(LauncherTest, TheFileStartedIsTheOneChecked) {
  for (mode_t mode : {0755, 0775}) {
    SCOPED_TRACE(mode);
    fs::remove(club.File("ran-SIVREL"));
    Program(club, "SIVREL", 0755);
    const std::string path = *FindSuiteProgram("SIVREL", installed.Path(), ProgramKind::kClub);
    ::chmod(club.File("SIVREL").c_str(), mode);
    pid_t child = ::fork();
    if (child == 0) _exit(ExecProgram(path, installed.Path()) == EACCES ? 42 : 43);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (mode == 0755) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(club.Read("ran-SIVREL"), "ran\n");
    } else {
      EXPECT_EQ(WEXITSTATUS(status), 42);
      EXPECT_FALSE(club.Exists("ran-SIVREL"));
    }
  }
}

TEST(ProgramDirectoryTest, TheDirectoryOfTheRunningFile) {
  EXPECT_EQ(ProgramDirectory("ignored"), fs::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace

}  // namespace bravello::test
