// The suite as a club installs it: the layout of the installation, the package's dependencies,
// and the installed programs run from a club directory far from the installation. Run by
// install_test.sh, which installs into BRAVELLO_TEST_ROOT (prefix /usr).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness/headless_machine.h"
#include "pty_session.h"

namespace fs = std::filesystem;

namespace bravello::test {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

const std::vector<std::string> kPrograms = Words(BRAVELLO_INSTALLED_PROGRAMS);
const std::vector<std::string> kLinked = Words(BRAVELLO_LINKED_PROGRAMS);

fs::path Prefix() {
  const char* root = std::getenv("BRAVELLO_TEST_ROOT");
  if (root == nullptr) return {};
  return fs::path(root) / "usr";
}

fs::path ProgramDir() { return Prefix() / BRAVELLO_INSTALL_PROGRAM_DIR; }

class InstalledSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Prefix().empty()) << "BRAVELLO_TEST_ROOT is not set: run through install_test.sh";
    ASSERT_TRUE(fs::is_directory(Prefix())) << Prefix();
  }
};

// Runs the program in `directory` with its output in `out`; the exit status (-1: no exit).
int RunCommand(const std::vector<std::string>& args, const std::string& directory,
               std::string& out) {
  std::string outFile = directory + "/.run-output";
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    if (std::freopen(outFile.c_str(), "w", stdout) == nullptr) ::_exit(126);
    ::dup2(1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ifstream in(outFile);
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  fs::remove(outFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  return ec ? std::string() : c.string();
}

TEST_F(InstalledSuite, EveryProgramInOneDirectoryAndTheHandStartedOnesLinkedIntoBin) {
  ASSERT_GE(kPrograms.size(), 5U);
  for (const std::string& name : kPrograms) {
    fs::path program = ProgramDir() / name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(program))) << program;
    EXPECT_EQ(::access(program.c_str(), X_OK), 0) << program;
  }
  for (const std::string& name : kLinked) {
    fs::path link = Prefix() / "bin" / name;
    ASSERT_TRUE(fs::is_symlink(link)) << link;
    // Relative, so that the installation works wherever its root is.
    EXPECT_TRUE(fs::read_symlink(link).is_relative()) << fs::read_symlink(link);
    EXPECT_EQ(Canonical(link), Canonical(ProgramDir() / name)) << link;
  }
  for (const char* page :
       {"man1/bravello.1", "man7/bravello-suite.7", "man1/MARDEK.1", "man1/PELWIN.1"}) {
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/man" / page)) << page;
  }
  // The README with the pictures it shows, at the same relative place.
  for (const char* doc :
       {"README.md", "docs/images/manager-main-menu.svg", "docs/images/printout.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/doc/bravello" / doc)) << doc;
  }
}

TEST_F(InstalledSuite, ThePackageDependsOnTheRuntimeLibraries) {
  const char* deb = std::getenv("BRAVELLO_TEST_DEB");
  if (deb == nullptr) GTEST_SKIP() << "installed without a package (no cpack or dpkg-deb)";
  std::string command = "dpkg-deb -f '" + std::string(deb) + "' Depends Package";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string fields;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), p) != nullptr) fields += buf.data();
  ASSERT_EQ(::pclose(p), 0) << fields;
  EXPECT_NE(fields.find("Package: bravello"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libcups2"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libcrypt1"), std::string::npos) << fields;
  EXPECT_NE(fields.find("libc6"), std::string::npos) << fields;
  EXPECT_EQ(fields.find("libsdl2") != std::string::npos, BRAVELLO_WITH_SDL2 == 1) << fields;
}

TEST_F(InstalledSuite, InitThenTheProgramsStartEachOtherFromAClubDirectoryElsewhere) {
  TempDir elsewhere;
  const std::string club = elsewhere.File("Golf Club");  // a blank in the path, too
  const std::string bravello = (Prefix() / "bin/bravello").string();
  std::string out;
  ASSERT_EQ(RunCommand({bravello, "init", club, "--demo"}, elsewhere.Path(), out), 0) << out;
  for (const char* file : {"ITEM.001", "ITEM.002", "ITEM.003", "ITEM.099"}) {
    EXPECT_TRUE(fs::exists(fs::path(club) / file)) << file;
  }
  ASSERT_EQ(
      RunCommand({bravello, "settings", club, "clubName=Installed Links"}, elsewhere.Path(), out),
      0)
      << out;

  // MARDEK through its link in bin/: the process runs the file in the program directory.
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin",
                                        "CUPS_SERVER=" + elsewhere.File("no-cupsd"),
                                        "BRAVELLO_PRINTER_DEVICE=", "LPDEST=", "PRINTER="};
  PtySession s((Prefix() / "bin/MARDEK").string(), club, env);
  auto runs = [&](const std::string& name) {
    return s.Executable() == Canonical(ProgramDir() / name);
  };
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  EXPECT_TRUE(runs("MARDEK")) << s.Executable();

  // P: the player's module beside it, with the club's settings.
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(3, "New User  Registered Member")) << s.Screen();
  EXPECT_TRUE(runs("PELWIN")) << s.Executable();
  EXPECT_NE(s.Row(7).find("Installed Links"), std::string::npos) << s.Screen();

  // The hot key back to MARDEK, then R: the course module with the demo courses.
  s.Send("\x1b\x07");  // Ctrl+Alt+G
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  EXPECT_TRUE(runs("MARDEK")) << s.Executable();
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S")) << s.Screen();
  EXPECT_TRUE(runs("TALBEN")) << s.Executable();
  EXPECT_NE(s.Screen().find("Harbour Point Links"), std::string::npos) << s.Screen();
  EXPECT_FALSE(s.Ended());

  // Nothing of the installation was copied into the club directory.
  for (const std::string& name : kPrograms) EXPECT_FALSE(fs::exists(fs::path(club) / name)) << name;
}

}  // namespace
}  // namespace bravello::test
