// MARDEK and PELWIN as a terminal sees them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "harness/club.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"
#include "pty_session.h"

namespace bravello::test {

namespace {

std::string ProgramPath(const std::string& name) {
  return std::string(BRAVELLO_PROGRAM_DIR) + "/" + name;
}

std::vector<std::string> Terminal(const std::string& term, const std::string& colorterm) {
  return {"TERM=" + term, "COLORTERM=" + colorterm};
}

// The date and the time on row 2 differ between the headless run and the real one.
bool IsClock(int row, int col) {
  return row == 2 && ((col >= 3 && col <= 12) || (col >= 67 && col <= 76));
}

// The page the program shows at its first wait, from a headless run over the same club.
TextPage FirstPage(const Profile& program, const TempDir& dir) {
  TextPage page;
  Program p(program, dir);
  p.machine.Then([&] { page = p.Screen(); });
  p.Run(&program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
  return page;
}

struct Club {
  Club() { WriteDefaultSettings(dir); }
  TempDir dir;
};

struct Mode {
  const char* term;
  const char* colorterm;
  ColourMode mode;
};

class StartupTest : public ::testing::TestWithParam<Mode> {};

TEST_P(StartupTest, CellsEqualTheInMemoryPage) {
  Club club;
  const TextPage page = FirstPage(kMardek, club.dir);
  PtySession s(ProgramPath("MARDEK"), club.dir.Path(),
               Terminal(GetParam().term, GetParam().colorterm));
  std::string diff;
  bool same = s.WaitFor([&] {
    diff = s.Vt().DiffWithPage(page, GetParam().mode, IsClock);
    return diff.empty();
  });
  EXPECT_TRUE(same) << diff;
  EXPECT_FALSE(s.Vt().CursorVisible());
}

INSTANTIATE_TEST_SUITE_P(ColourModes, StartupTest,
                         ::testing::Values(Mode{"xterm-256color", "truecolor",
                                                ColourMode::kTrueColour},
                                           Mode{"xterm-256color", "", ColourMode::k256},
                                           Mode{"xterm", "", ColourMode::k16}),
                         [](const auto& test) {
                           switch (test.param.mode) {
                             case ColourMode::kTrueColour: return std::string("TrueColour");
                             case ColourMode::k256: return std::string("Palette256");
                             default: return std::string("Ansi16");
                           }
                         });

class MardekTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = FirstPage(kMardek, club.dir);
    session = std::make_unique<PtySession>(ProgramPath("MARDEK"), club.dir.Path(),
                                           Terminal("xterm-256color", "truecolor"));
    ASSERT_TRUE(ShowsPage()) << Diff();
  }
  std::string Diff() { return session->Vt().DiffWithPage(page, ColourMode::kTrueColour, IsClock); }
  bool ShowsPage() {
    return session->WaitFor([&] { return Diff().empty(); });
  }

  Club club;
  TextPage page;
  std::unique_ptr<PtySession> session;
};

TEST_F(MardekTest, F2EndsTheProgramAndLeavesTheTerminalSane) {
  PtySession& s = *session;
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(s.WaitForText("All  Files  Have  Been  CLOSED !"));
  EXPECT_FALSE(s.Sane());
  s.Char('x');
  std::optional<int> status = s.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(s.Sane());
  EXPECT_TRUE(s.Vt().CursorVisible());
  EXPECT_TRUE(s.Vt().Shows("Please TURN OFF Your Computer Now !"))
      << "the shutdown screen stays readable";
}

TEST_F(MardekTest, ASmallTerminalGetsTheRequestAndTheWholeScreenComesBack) {
  PtySession& s = *session;
  s.Resize(20, 70);
  ASSERT_TRUE(s.WaitForText("Please enlarge the window"));
  EXPECT_TRUE(s.Vt().Shows("(now 70 x 20)"));
  s.Resize(25, 80);
  EXPECT_TRUE(ShowsPage()) << Diff();
}

TEST_F(MardekTest, KeysThatWouldBeSignalsAreKeys) {
  PtySession& s = *session;
  s.Send("\x03\x1a\x1c");  // Ctrl+C (Break: back to the main menu), Ctrl+Z, Ctrl+backslash
  s.Drain(0.2);
  EXPECT_FALSE(s.Ended());
  EXPECT_TRUE(ShowsPage()) << Diff();
}

// The ways out that are not the program's own: each restores the terminal.
TEST_F(MardekTest, TerminateHangUpAndCrashRestoreTheTerminal) {
  const struct {
    int signo;
    bool exits;  // ends by exit(128 + signo), or dies of the signal
  } cases[] = {{SIGTERM, true}, {SIGHUP, true}, {SIGSEGV, false}, {SIGABRT, false}};
  for (const auto& c : cases) {
    if (c.signo != SIGTERM) SetUp();
    PtySession& s = *session;
    ASSERT_FALSE(s.Sane());
    ::kill(s.Pid(), c.signo);
    std::optional<int> status = s.WaitExit();
    ASSERT_TRUE(status) << strsignal(c.signo);
    if (c.exits) {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 128 + c.signo)
          << strsignal(c.signo);
    } else {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.signo) << strsignal(c.signo);
    }
    EXPECT_TRUE(s.Sane()) << strsignal(c.signo);
    EXPECT_TRUE(s.Vt().CursorVisible()) << strsignal(c.signo);
  }
}

TEST_F(MardekTest, SuspendRestoresTheTerminalAndContinueRedraws) {
  PtySession& s = *session;
  ::kill(s.Pid(), SIGTSTP);
  ASSERT_TRUE(s.WaitStopped());
  s.Drain(0.05);
  EXPECT_TRUE(s.Sane());
  s.Vt().Write("\x1b[2J\x1b[Hshell output");  // what the shell writes meanwhile
  ::kill(s.Pid(), SIGCONT);
  EXPECT_TRUE(ShowsPage()) << Diff();
  EXPECT_FALSE(s.Sane());
}

// What the program has loaded, from its memory map.
bool Loaded(pid_t pid, std::string_view library) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return all.find(library) != std::string::npos;
}

// The first frame waits for neither the print spooler's library nor the sound library: the
// first is loaded when printing starts, the second at the first tone.
TEST(LazyLibrariesTest, SpoolerAndSoundLibrariesAreNotLoadedAtStart) {
  Club club;
  const TextPage page = FirstPage(kMardek, club.dir);
  PtySession s(ProgramPath("MARDEK"), club.dir.Path(), {});
  ASSERT_TRUE(
      s.WaitFor([&] { return s.Vt().DiffWithPage(page, ColourMode::k256, IsClock).empty(); }));
  s.Drain(0.3);
  EXPECT_FALSE(Loaded(s.Pid(), "libcups"));
  EXPECT_FALSE(Loaded(s.Pid(), "libSDL2"));
}

TEST(HandOverTest, PelwinHandsOverToMardekWithoutClearingTheScreen) {
  Club club;
  const TextPage mardek = FirstPage(kMardek, club.dir);
  const TextPage pelwin = FirstPage(kPelwin, club.dir);
  PtySession s(ProgramPath("PELWIN"), club.dir.Path(), Terminal("xterm-256color", "truecolor"));
  ASSERT_TRUE(s.WaitFor([&] {
    return s.Vt().DiffWithPage(pelwin, ColourMode::kTrueColour, IsClock).empty();
  })) << s.Vt().DiffWithPage(pelwin, ColourMode::kTrueColour, IsClock);
  const std::size_t before = s.Output().size();
  s.Char('m', VTERM_MOD_CTRL | VTERM_MOD_ALT);  // the hot key
  EXPECT_TRUE(s.WaitFor([&] {
    return s.Vt().DiffWithPage(mardek, ColourMode::kTrueColour, IsClock).empty();
  })) << s.Vt().DiffWithPage(mardek, ColourMode::kTrueColour, IsClock);
  EXPECT_FALSE(s.Ended()) << "the same process goes on as MARDEK";
  const std::string after = s.Output().substr(before);
  EXPECT_EQ(after.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(after.find("\x1b[?1049"), std::string::npos);
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A terminal with the keyboard enhancement: the flags are pushed, the lock states come with
// the keys (the hot key with Caps Lock on is shift state 76), and every way out pops them.
TEST(KeyboardEnhancementTest, PushedReportsLocksAndPoppedOnEveryWayOut) {
  Club club;
  const TextPage mardek = FirstPage(kMardek, club.dir);
  PtySession s(ProgramPath("PELWIN"), club.dir.Path(), Terminal("xterm-256color", "truecolor"));
  s.AnswerAsModernTerminal();
  ASSERT_TRUE(s.WaitFor([&] { return Count(s.Output(), "\x1b[>29u") == 1; })) << "pushed";
  s.Send("\x1b[109;71u");  // Ctrl+Alt+M, Caps Lock on
  ASSERT_TRUE(s.WaitFor(
      [&] { return s.Vt().DiffWithPage(mardek, ColourMode::kTrueColour, IsClock).empty(); }));
  ASSERT_TRUE(s.WaitFor([&] { return Count(s.Output(), "\x1b[>29u") == 2; }))
      << "pushed again by MARDEK";
  EXPECT_EQ(Count(s.Output(), "\x1b[<u"), 1u) << "popped before the hand-over";
  s.Send("\x1b[Q");  // F2 as the enhancement sends it
  ASSERT_TRUE(s.WaitForText("Please TURN OFF Your Computer Now !"));
  EXPECT_NE(s.Output().find("\x1b[?2026h"), std::string::npos)
      << "a new screen in synchronized output";
  s.Send("\x1b[120u");  // x
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(Count(s.Output(), "\x1b[<u"), 2u) << "popped at the end";
  EXPECT_TRUE(s.Sane());
}

}  // namespace

}  // namespace bravello::test
