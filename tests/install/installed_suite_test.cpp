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

#include "frame/frame.h"
#include "harness/headless_machine.h"
#include "platform/errors.h"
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
  // The pages compressed without a name or time (the same bytes at every build); the
  // programs' own names lead to the suite's page.
  const fs::path man = Prefix() / "share/man";
  for (const char* page : {"man1/bravello.1.gz", "man7/bravello-suite.7.gz"}) {
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(man / page))) << page;
    std::ifstream in(man / page, std::ios::binary);
    std::array<unsigned char, 10> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    EXPECT_EQ(header[0], 0x1f) << page;
    EXPECT_EQ(header[1], 0x8b) << page;
    EXPECT_EQ(header[3] & 0x08, 0) << page << ": holds a file name";
    EXPECT_EQ(header[4] | header[5] | header[6] | header[7], 0) << page << ": holds a time";
  }
  for (const char* name : {"MARDEK", "PELWIN", "VESKAL", "TALBEN", "NUBRIK"}) {
    fs::path link = man / "man1" / (std::string(name) + ".1.gz");
    ASSERT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(Canonical(link), Canonical(man / "man7/bravello-suite.7.gz")) << link;
  }
  // The README with the pictures it shows, at the same relative place; the licence and the
  // changelog as Debian has them.
  for (const char* doc : {"README.md", "docs/images/manager-main-menu.svg",
                          "docs/images/printout.svg", "copyright", "changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(Prefix() / "share/doc/bravello" / doc)) << doc;
  }
  std::ifstream copyright(Prefix() / "share/doc/bravello/copyright");
  std::stringstream text;
  text << copyright.rdbuf();
  EXPECT_NE(text.str().find("\nLicense: MIT\n MIT License\n .\n Copyright (c) "), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find(" THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
}

// What a command prints on its standard output, and its exit status.
std::string Output(const std::string& command, int* status = nullptr) {
  FILE* p = ::popen(command.c_str(), "r");
  EXPECT_NE(p, nullptr) << command;
  if (p == nullptr) return "";
  std::string out;
  std::array<char, 4096> buf{};
  for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;)
    out.append(buf.data(), n);
  int s = ::pclose(p);
  if (status != nullptr) *status = s;
  return out;
}

// The manual's table of errors has a row for every number the error screen shows, with the
// text the programs give it.
TEST_F(InstalledSuite, TheManualListsEveryErrorTheErrorScreenShows) {
  int status = -1;
  const std::string page = Output(
      "gzip -dc '" + (Prefix() / "share/man/man7/bravello-suite.7.gz").string() + "'", &status);
  ASSERT_EQ(status, 0);
  int rows = 0;
  for (int n = 0; n < 256; ++n) {
    if (!IsTrappedError(n)) continue;
    ++rows;
    EXPECT_NE(page.find("\n" + std::to_string(n) + "@" + ErrorText(n) + "@T{\n"), std::string::npos)
        << n << " " << ErrorText(n);
  }
  EXPECT_GE(rows, 20);
}

// The libraries linked are needed (cairo: bravello's pictures); those loaded when printing
// starts (libcups) and at the first tone (SDL2), without which the programs go on, are
// recommended.
TEST_F(InstalledSuite, ThePackageDependsOnTheLinkedLibrariesAndRecommendsTheLoadedOnes) {
  const char* deb = std::getenv("BRAVELLO_TEST_DEB");
  if (deb == nullptr) GTEST_SKIP() << "installed without a package (no cpack or dpkg-deb)";
  auto field = [&](const std::string& name) {
    int status = -1;
    std::string value = Output("dpkg-deb -f '" + std::string(deb) + "' " + name, &status);
    EXPECT_EQ(status, 0) << name;
    return value;
  };
  EXPECT_EQ(field("Package"), "bravello\n");
  const std::string depends = field("Depends");
  EXPECT_NE(depends.find("libcrypt1"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libc6"), std::string::npos) << depends;
  EXPECT_NE(depends.find("libcairo2"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libcups"), std::string::npos) << depends;
  EXPECT_EQ(depends.find("libsdl2"), std::string::npos) << depends;
  const std::string recommends = field("Recommends");
  EXPECT_NE(recommends.find("libcups2"), std::string::npos) << recommends;
  EXPECT_EQ(recommends.find("libsdl2-2.0-0") != std::string::npos, BRAVELLO_WITH_SDL2 == 1)
      << recommends;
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
