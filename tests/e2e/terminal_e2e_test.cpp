// MARDEK and PELWIN as a terminal sees them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "first_page.h"
#include "pty_session.h"

namespace bravello::test {

namespace {

std::vector<std::string> Terminal(const std::string& term, const std::string& colorterm) {
  return {"TERM=" + term, "COLORTERM=" + colorterm};
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The colours a terminal ends with, from its environment and its answers. The first frame
// never waits for the answers: it is drawn in the mode of the environment, and the whole
// screen again when an answer brings another.
struct Mode {
  const char* name;
  const char* term;
  const char* colorterm;
  bool colourProbe;  // libvterm answers the probe, keeping its 24-bit colour
  ColourMode first, last;
};

class StartupTest : public ::testing::TestWithParam<Mode> {};

TEST_P(StartupTest, CellsEqualTheInMemoryPage) {
  const Mode& m = GetParam();
  Club club;
  const TextPage page = FirstPage(kMardek, club.dir);
  PtySession s(ProgramPath("MARDEK"), club.dir.Path(), Terminal(m.term, m.colorterm));
  s.AnswerAs({.colourProbe = m.colourProbe});
  std::string diff;
  bool same = s.WaitFor([&] {
    diff = s.Vt().DiffWithPage(page, m.last, IsClock);
    return diff.empty();
  });
  EXPECT_TRUE(same) << diff;
  s.Drain(0.1);  // every answer is in: the mode stays
  EXPECT_EQ(s.Vt().DiffWithPage(page, m.last, IsClock), "");
  EXPECT_FALSE(s.Vt().CursorVisible());
  if (m.first != m.last) {
    // What the program wrote before its first 24-bit colour already shows the whole page.
    const std::string before = s.Output().substr(0, s.Output().find("38;2;"));
    VtModel vt(kRows, kCols);
    vt.Write(before);
    EXPECT_EQ(vt.DiffWithPage(page, m.first, IsClock), "") << "the first frame";
  }
}

INSTANTIATE_TEST_SUITE_P(ColourModes, StartupTest,
                         ::testing::Values(Mode{"TrueColour", "xterm-256color", "truecolor", true,
                                                ColourMode::kTrueColour, ColourMode::kTrueColour},
                                           Mode{"Palette256", "xterm-256color", "", false,
                                                ColourMode::k256, ColourMode::k256},
                                           Mode{"Ansi16", "xterm", "", false, ColourMode::k16,
                                                ColourMode::k16},
                                           Mode{"Ansi16ThenTheProbesTrueColour", "xterm", "", true,
                                                ColourMode::k16, ColourMode::kTrueColour}),
                         [](const auto& test) { return std::string(test.param.name); });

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

// While the request hides the screen, only F2 acts: other keys are dropped with a bell.
TEST_F(MardekTest, ASmallTerminalGetsTheRequestAndTheWholeScreenComesBack) {
  PtySession& s = *session;
  s.Resize(20, 70);
  ASSERT_TRUE(s.WaitForText("Please enlarge the window"));
  EXPECT_TRUE(s.Vt().Shows("(now 70 x 20)"));
  s.Char('c');  // the manager's menu, were the screen shown
  ASSERT_TRUE(s.WaitFor([&] { return Count(s.Output(), "\a") == 1; })) << "a bell";
  s.Resize(25, 80);
  EXPECT_TRUE(ShowsPage()) << "still the main menu: " << Diff();
  // F2 acts, and then any key ends the program, as on the shutdown screen it hides.
  s.Resize(20, 70);
  ASSERT_TRUE(s.WaitForText("Please enlarge the window"));
  s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  s.Char('x');
  EXPECT_TRUE(s.WaitExit());
  EXPECT_EQ(Count(s.Output(), "\a"), 1u);
}

// At 80x24 rows 1-24 show; row 25 holds nothing on these screens.
TEST(SmallestTerminalTest, At80x24TheProgramsRun) {
  Club club;
  const TextPage page = FirstPage(kMardek, club.dir);
  PtySession s(ProgramPath("MARDEK"), club.dir.Path(), Terminal("xterm-256color", "truecolor"), 24,
               80);
  auto diff = [&] {
    return s.Vt().DiffWithPage(page, ColourMode::kTrueColour,
                               [](int row, int col) { return row > 24 || IsClock(row, col); });
  };
  ASSERT_TRUE(s.WaitFor([&] { return diff().empty(); })) << diff();
  EXPECT_FALSE(s.Vt().Shows("Please enlarge the window"));
  s.Char('c');
  EXPECT_TRUE(s.WaitForText("M A N A G E R ' S    M E N U"));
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
  s.Char('g', VTERM_MOD_CTRL | VTERM_MOD_ALT);  // the hot key of a new club
  EXPECT_TRUE(s.WaitFor([&] {
    return s.Vt().DiffWithPage(mardek, ColourMode::kTrueColour, IsClock).empty();
  })) << s.Vt().DiffWithPage(mardek, ColourMode::kTrueColour, IsClock);
  EXPECT_FALSE(s.Ended()) << "the same process goes on as MARDEK";
  const std::string after = s.Output().substr(before);
  EXPECT_EQ(after.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(after.find("\x1b[?1049"), std::string::npos);
}

// What the program asks of a 16-colour xterm-like terminal (modifyOtherKeys, Meta sending Esc,
// the VGA palette) it gives back on every way out, and asks again when it takes the terminal
// again.
TEST(TerminalModesTest, GivenBackOnEveryWayOut) {
  const std::vector<std::string> asks = {"\x1b[>4;2m", "\x1b[?1036h",
                                         "\x1b]4;0;rgb:00/00/00\x1b\\"};
  const std::vector<std::string> backs = {"\x1b[>4m", "\x1b[?1036l", "\x1b]104\x1b\\"};
  auto counts = [](const std::string& out, const std::vector<std::string>& parts) {
    std::string n;
    for (const std::string& p : parts) n += std::to_string(Count(out, p));
    return n;
  };
  enum class Way { kF2, kTerminate, kCrash, kSuspend, kHandOver };
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"F2", Way::kF2},
              {"SIGTERM", Way::kTerminate},
              {"SIGSEGV", Way::kCrash},
              {"suspend", Way::kSuspend},
              {"hand-over", Way::kHandOver}};
  for (const auto& w : ways) {
    Club club;
    PtySession s(ProgramPath(w.way == Way::kHandOver ? "PELWIN" : "MARDEK"), club.dir.Path(),
                 Terminal("xterm", ""));
    s.AnswerAs({.metaSendsEscapeOff = true, .palette = true, .colourProbe = false});
    ASSERT_TRUE(s.WaitFor([&] { return counts(s.Output(), asks) == "111"; }))
        << w.name << ": asked " << counts(s.Output(), asks);
    EXPECT_EQ(counts(s.Output(), backs), "000") << w.name;
    switch (w.way) {
      case Way::kF2:
        s.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
        ASSERT_TRUE(s.WaitForText("Please TURN OFF Your Computer Now !"));
        s.Char('x');
        ASSERT_TRUE(s.WaitExit()) << w.name;
        break;
      case Way::kTerminate:
      case Way::kCrash:
        ::kill(s.Pid(), w.way == Way::kCrash ? SIGSEGV : SIGTERM);
        ASSERT_TRUE(s.WaitExit()) << w.name;
        break;
      case Way::kSuspend:
        ::kill(s.Pid(), SIGTSTP);
        ASSERT_TRUE(s.WaitStopped());
        s.Drain(0.05);
        EXPECT_EQ(counts(s.Output(), backs), "111") << w.name << ": while stopped";
        ::kill(s.Pid(), SIGCONT);
        EXPECT_TRUE(s.WaitFor([&] { return counts(s.Output(), asks) == "222"; }))
            << w.name << ": asked again " << counts(s.Output(), asks);
        continue;
      case Way::kHandOver:
        s.Char('g', VTERM_MOD_CTRL | VTERM_MOD_ALT);  // the hot key: MARDEK in its place
        EXPECT_TRUE(s.WaitFor([&] { return counts(s.Output(), asks) == "222"; }))
            << w.name << ": asked again " << counts(s.Output(), asks);
        EXPECT_EQ(counts(s.Output(), backs), "111") << w.name << ": given back before";
        continue;
    }
    EXPECT_EQ(counts(s.Output(), backs), "111") << w.name;
    EXPECT_TRUE(s.Sane()) << w.name;
  }
}

// A terminal with the keyboard enhancement: the flags are pushed, the lock states come with
// the keys (the hot key with Caps Lock on is shift state 76), and every way out pops them.
TEST(KeyboardEnhancementTest, PushedReportsLocksAndPoppedOnEveryWayOut) {
  Club club;
  const TextPage mardek = FirstPage(kMardek, club.dir);
  PtySession s(ProgramPath("PELWIN"), club.dir.Path(), Terminal("xterm-256color", "truecolor"));
  s.AnswerAsModernTerminal();
  ASSERT_TRUE(s.WaitFor([&] { return Count(s.Output(), "\x1b[>29u") == 1; })) << "pushed";
  s.Send("\x1b[103;71u");  // Ctrl+Alt+G, Caps Lock on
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
  EXPECT_EQ(Count(s.Output(), "\x1b[>4;2m"), 0u) << "no modifyOtherKeys beside the enhancement";
  EXPECT_TRUE(s.Sane());
}

}  // namespace

}  // namespace bravello::test
