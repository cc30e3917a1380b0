// Hand-overs between the programs as the club's terminal sees them: the signal keys a golfer
// may press while one program replaces another, the terminal's modes once the suite is left,
// and programs planted in the club directory.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "data/manager_password.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "platform/posix_filesystem.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;

// The hot key of a new club, Ctrl+Alt+G, as terminals send it: Esc, then Ctrl+G.
const std::string kHotKey = "\x1b\x07";
constexpr std::string_view kManagersMainMenu = "Continue  Player Module  Course Module";
constexpr std::string_view kPlayersMainMenu = "New User  Registered Member";

std::vector<std::string> NoPrinter(const TempDir& dir) {
  return {"CUPS_SERVER=" + dir.File("no-cupsd.sock"),
          "BRAVELLO_PRINTER_DEVICE=", "LPDEST=", "PRINTER="};
}

// A program of the club's that leaves a mark in `dir` when it runs, then waits a little.
void MarkingProgram(const TempDir& dir, const std::string& name, mode_t mode = 0755) {
  dir.Write(name, "#!/bin/sh\necho ran > '" + dir.File("ran-" + name) + "'\nsleep 1\n");
  ::chmod(dir.File(name).c_str(), mode);
}

// Waits for the terminal's answers to the program's start-up queries to have reached it: an Esc
// typed just before them would be read with them.
void Settle(PtySession& s) { s.Drain(0.2); }

// Ctrl+C and Ctrl+\, one every millisecond, for `seconds`; Ctrl+C (Ctrl+Break, back to the
// main menu) last.
void SignalKeys(PtySession& s, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (bool quit = false; std::chrono::steady_clock::now() < end; quit = !quit) {
    s.Send(quit ? "\x1c" : "\x03");
    s.Drain(0.001);
  }
  s.Send("\x03");
}

// The golfer presses Ctrl+C and Ctrl+\ all through the hand-overs between the player's and the
// manager's module: each is a key for the program that is there, never a signal that ends it.
TEST(HandOverEndToEnd, SignalKeysDuringAHandOverNeverEndTheKiosk) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/PELWIN", club.Path(), NoPrinter(club));
  ASSERT_TRUE(s.WaitForRow(3, kPlayersMainMenu)) << s.Screen();
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    Settle(s);
    s.Send(kHotKey);
    SignalKeys(s, 0.3);
    ASSERT_FALSE(s.Ended()) << "PELWIN's hand-over to MARDEK ended by a signal key";
    ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
    EXPECT_NE(s.Executable().find("MARDEK"), std::string::npos) << s.Executable();

    Settle(s);
    s.Send("p");
    SignalKeys(s, 0.3);
    ASSERT_FALSE(s.Ended()) << "MARDEK's hand-over to PELWIN ended by a signal key";
    ASSERT_TRUE(s.WaitForRow(3, kPlayersMainMenu)) << s.Screen();
    EXPECT_NE(s.Executable().find("PELWIN"), std::string::npos) << s.Executable();
  }
  EXPECT_FALSE(s.Sane());
}

// Left for one of the club's exit programs, the suite gives the terminal the modes it had
// before the first program of the suite (MARDEK here, which handed over to PELWIN): line
// editing, echo and the signal keys are on while that program runs.
TEST(HandOverEndToEnd, LeavingTheSuiteGivesTheTerminalItsModesBack) {
  TempDir club;
  WriteDefaultSettings(club);
  MarkingProgram(club, "SIVREL");
  PtySession s(kProgramDir + "/MARDEK", club.Path(), NoPrinter(club));
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(3, kPlayersMainMenu)) << s.Screen();
  EXPECT_FALSE(s.Sane());
  Settle(s);
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitFor([&] { return club.Exists("ran-SIVREL"); })) << s.Screen();
  EXPECT_TRUE(s.Sane());
  const termios now = s.Mode();
  EXPECT_EQ(now.c_lflag, s.InitialMode().c_lflag);
  EXPECT_EQ(now.c_iflag, s.InitialMode().c_iflag);
  EXPECT_EQ(now.c_oflag, s.InitialMode().c_oflag);
  ASSERT_TRUE(s.WaitExit());
}

// Programs planted in the club directory: one named like a program of the suite never runs
// in its place, and a club's exit program that the group may change is refused (error 70).
TEST(HandOverEndToEnd, AProgramPlantedInTheClubDirectoryNeverRunsInTheSuitesPlace) {
  TempDir club;
  WriteDefaultSettings(club);
  MarkingProgram(club, "TALBEN");
  MarkingProgram(club, "SIVREL", 0775);
  PtySession s(kProgramDir + "/MARDEK", club.Path(), NoPrinter(club));
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S")) << s.Screen();
  EXPECT_EQ(s.Executable(), kProgramDir + "/TALBEN");
  EXPECT_FALSE(club.Exists("ran-TALBEN"));

  s.Send("\x1b[21~");  // F10: back to MARDEK, then P to the player's module, and Esc there
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(3, kPlayersMainMenu)) << s.Screen();
  Settle(s);
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForRow(10, "error #:  70")) << s.Screen();
  EXPECT_FALSE(club.Exists("ran-SIVREL"));
  s.Type(" ");
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  EXPECT_FALSE(s.Ended());
}

// The manager's module behind its password, with the records of the hand-overs in a directory
// of the test's own.
struct GatedClub {
  GatedClub() {
    WriteDefaultSettings(club);
    PosixFileSystem files(club.Path());
    SetManagerPassword(files, "Fore!2026");
  }
  [[nodiscard]] std::vector<std::string> Env() const {
    std::vector<std::string> env = NoPrinter(club);
    env.push_back("XDG_RUNTIME_DIR=" + runtime.Path());
    return env;
  }
  TempDir club;
  TempDir runtime;
};

constexpr std::string_view kGate = "The records need the manager's password.";

// A descriptor of the suite's name holding what a reader of the club files knows (ITEM.004's
// hash) opens nothing: the manager's module asks for its password.
TEST(HandOverEndToEnd, AForgedHandOverOpensNothing) {
  GatedClub gated;
  std::string hash = gated.club.Read("ITEM.004");
  hash.pop_back();  // the line end
  PtySession s(kProgramDir + "/MARDEK", gated.club.Path(), gated.Env(), kRows, kCols, {}, [&] {
    int fd = ::memfd_create("bravello-manager", MFD_ALLOW_SEALING);
    if (fd < 0 || ::write(fd, hash.data(), hash.size()) != static_cast<ssize_t>(hash.size())) {
      ::_exit(125);
    }
    ::setenv("BRAVELLO_MANAGER_FD", std::to_string(fd).c_str(), 1);
  });
  ASSERT_TRUE(s.WaitForText(kGate)) << s.Screen();
  EXPECT_EQ(s.Row(3).find(kManagersMainMenu), std::string::npos) << s.Screen();
}

// Once the password is typed, the programs the manager's menus start do not ask again, nor
// does the manager's module when they hand back; the player's module gets nothing, and the
// manager's module asks again after it.
TEST(HandOverEndToEnd, TheManagersAuthenticationGoesOnThroughTheSuiteOnly) {
  GatedClub gated;
  PtySession s(kProgramDir + "/MARDEK", gated.club.Path(), gated.Env());
  ASSERT_TRUE(s.WaitForText(kGate)) << s.Screen();
  Settle(s);
  s.Type("Fore!2026\r");
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
  s.Type("s");
  ASSERT_TRUE(s.WaitForRow(2, "S E T T I N G S   E D I T O R")) << s.Screen();
  Settle(s);
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForRow(3, kManagersMainMenu)) << s.Screen();
  EXPECT_NE(s.Executable().find("MARDEK"), std::string::npos) << s.Executable();
  Settle(s);
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(3, kPlayersMainMenu)) << s.Screen();
  Settle(s);
  s.Send(kHotKey);
  ASSERT_TRUE(s.WaitForText(kGate)) << s.Screen();
}

}  // namespace
}  // namespace bravello::test
