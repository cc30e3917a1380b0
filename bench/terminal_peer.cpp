// MARDEK beside its like-for-like peer, an ncurses program that draws the same two menus and
// keeps the same clock (ncurses_peer.cpp), each in its own 80x25 pseudo-terminal with libvterm
// as the terminal, in one run so that a slow machine moves both: exec to the first frame (and
// `cat` of MARDEK's first frame, the measure of the limit), the bytes of the first frame and
// of a menu key, a key's way to the screen, and the main menu waiting for a key (CPU and
// wake-ups of every thread, tty bytes, how late the clock changes), also after a tune through
// a sound device (SDL's disk driver writing to /dev/null). Prints each figure beside the
// peer's and the limit.
//
//   bench_terminal_peer [--seconds N] [--runs N]   (idle windows of N seconds, N start-ups)
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "menu_frames.h"
#include "peer_pages.h"
#include "process_stats.h"
#include "pty_session.h"

namespace bravello::bench {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kMardek = std::string(BRAVELLO_PROGRAM_DIR) + "/MARDEK";
const std::string kPeer = BRAVELLO_NCURSES_PEER;
// 256 colours for both: the palette the peer's terminfo entry names.
const std::vector<std::string> kTerminal = {"TERM=xterm-256color", "COLORTERM="};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool IsClock(int row, int col) {
  return row == 2 && ((col >= 3 && col <= 12) || (col >= 67 && col <= 76));
}

bool Shows(test::PtySession& s, const TextPage& page) {
  return s.Vt().DiffWithPage(page, ColourMode::k256, IsClock).empty();
}

// A program under measure: how to start it in a directory.
struct Subject {
  const char* name;
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> env;
};

std::unique_ptr<test::PtySession> Start(const Subject& who, const std::string& dir,
                                        std::vector<std::string> extraEnv = {}) {
  std::vector<std::string> env = who.env;
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  auto s = std::make_unique<test::PtySession>(who.program, dir, env, kRows, kCols, who.args);
  // A 256-colour terminal: libvterm's answer to MARDEK's colour probe (it keeps 24-bit colour)
  // is left out, so that MARDEK stays at the peer's 256 colours.
  s->AnswerAs({.colourProbe = false});
  return s;
}

struct StartUp {
  std::vector<double> seconds;
  std::size_t bytes = 0;  // written until the first frame shows
  std::string output;
};

void MeasureStart(const Subject& who, const std::string& dir, const TextPage& page, StartUp& into) {
  const auto start = Clock::now();
  auto s = Start(who, dir);
  if (!s->WaitFor([&] { return Shows(*s, page); }, 10)) {
    std::fprintf(stderr, "%s: no first frame\n%s", who.name, s->Screen().c_str());
    return;
  }
  into.seconds.push_back(Seconds(Clock::now() - start));
  into.bytes = s->Output().size();
  into.output = s->Output();
}

struct KeyFigures {
  std::vector<double> seconds;
  std::size_t bytes = 0;  // of C, the main menu to the manager's menu
};

// C goes to the manager's menu and Q back: from the key written to its screen complete.
KeyFigures MeasureKeys(const Subject& who, const std::string& dir, const MenuFrames& f, int runs) {
  KeyFigures k;
  auto s = Start(who, dir);
  if (!s->WaitFor([&] { return Shows(*s, f.mainMenu); }, 10)) return k;
  s->Drain(0.3);
  for (int i = 0; i < 2 * runs; ++i) {
    const bool forth = i % 2 == 0;
    const std::size_t before = s->Output().size();
    const auto start = Clock::now();
    s->Send(forth ? "c" : "q");
    const TextPage& want = forth ? f.managersMenu : f.mainMenu;
    if (!s->WaitFor([&] { return Shows(*s, want); }, 5)) return k;
    k.seconds.push_back(Seconds(Clock::now() - start));
    if (forth) k.bytes = s->Output().size() - before;
    s->Drain(0.02);
  }
  return k;
}

struct IdleFigures {
  double cpuPercent = 0;
  double wakeupsPerSecond = 0;
  int threads = 0;
  double ttyBytesPerSecond = 0;
  double clockLateMean = 0, clockLateMax = 0;  // ms past the system's second
  bool measured = false;
};

// The main menu waiting for a key for `seconds`, after `before` has run on the session.
IdleFigures MeasureIdle(const Subject& who, const std::string& dir, const TextPage& page,
                        double seconds, std::vector<std::string> env = {},
                        const std::function<void(test::PtySession&)>& before = {}) {
  IdleFigures r;
  auto s = Start(who, dir, std::move(env));
  if (!s->WaitFor([&] { return Shows(*s, page); }, 10)) return r;
  s->Drain(0.5);
  if (before) before(*s);
  const ProcessStats first = ReadProcessStats(s->Pid());
  const std::size_t bytes0 = s->Output().size();
  const auto start = Clock::now();
  std::string clock = s->Row(2).substr(66, 10);
  int ticks = 0;
  double lateSum = 0;
  s->WaitFor(
      [&] {
        const std::string now = s->Row(2).substr(66, 10);
        if (now != clock) {
          timeval tv{};
          ::gettimeofday(&tv, nullptr);
          const double late = tv.tv_usec / 1e3;
          r.clockLateMax = std::max(r.clockLateMax, late);
          lateSum += late;
          ++ticks;
          clock = now;
        }
        return false;
      },
      seconds);
  const double wall = Seconds(Clock::now() - start);
  const ProcessStats last = ReadProcessStats(s->Pid());
  r.cpuPercent = (last.cpuNanos - first.cpuNanos) / (wall * 1e9) * 100;
  r.wakeupsPerSecond = static_cast<double>(last.wakeups - first.wakeups) / wall;
  r.threads = std::max(first.threads, last.threads);
  r.ttyBytesPerSecond = static_cast<double>(s->Output().size() - bytes0) / wall;
  r.clockLateMean = ticks ? lateSum / ticks : 0;
  r.measured = ticks > 0;
  return r;
}

void Row(const char* figure, const std::string& suite, const std::string& peer,
         const std::string& limit) {
  std::printf("| %s | %s | %s | %s |\n", figure, suite.c_str(), peer.c_str(), limit.c_str());
}

std::string Fixed(double v, int decimals, const char* unit = "") {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v, unit);
  return buf;
}

int Run(double idleSeconds, int runs) {
  const MenuFrames& f = Frames();
  test::TempDir peerDir;
  WritePeerPages(peerDir.File("pages"), f.mainMenu, f.managersMenu);
  const Subject suite{"MARDEK", kMardek, {}, kTerminal};
  Subject peer{"ncurses peer", kPeer, {"pages"}, kTerminal};
  peer.env.push_back("LC_ALL=C.UTF-8");

  // Start-ups, taking turns; then `cat` of MARDEK's own first frame.
  StartUp suiteStart, peerStart, catStart;
  for (int i = 0; i < runs; ++i) {
    MeasureStart(suite, f.dir.Path(), f.mainMenu, suiteStart);
    MeasureStart(peer, peerDir.Path(), f.mainMenu, peerStart);
  }
  if (suiteStart.seconds.empty()) return 1;
  peerDir.Write("frame", suiteStart.output);
  const Subject catFrame{"cat", "/bin/cat", {"frame"}, kTerminal};
  for (int i = 0; i < runs; ++i) MeasureStart(catFrame, peerDir.Path(), f.mainMenu, catStart);

  const KeyFigures suiteKeys = MeasureKeys(suite, f.dir.Path(), f, runs);
  const KeyFigures peerKeys = MeasureKeys(peer, peerDir.Path(), f, runs);

  const IdleFigures suiteIdle = MeasureIdle(suite, f.dir.Path(), f.mainMenu, idleSeconds);
  const IdleFigures peerIdle = MeasureIdle(peer, peerDir.Path(), f.mainMenu, idleSeconds);
  // A refusal with its tune, dismissed; then the device's hold after the tune passes.
  int tuneThreads = 0;
  const IdleFigures soundIdle = MeasureIdle(suite, f.dir.Path(), f.mainMenu, idleSeconds,
                                            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"},
                                            [&](test::PtySession& s) {
                                              s.Send("z");
                                              s.Drain(1.0);
                                              tuneThreads = ReadProcessStats(s.Pid()).threads;
                                              s.Send(" ");
                                              s.WaitFor([&] { return Shows(s, f.mainMenu); }, 5);
                                              s.Drain(2.5);
                                            });

  const double cat = Median(catStart.seconds) * 1e3;
  std::printf("| Figure | MARDEK | ncurses peer | Limit |\n|---|---|---|---|\n");
  Row("Idle CPU, every thread", Fixed(suiteIdle.cpuPercent, 4, " %"),
      Fixed(peerIdle.cpuPercent, 4, " %"), "the peer's");
  Row("Wake-ups a second, every thread, no sound device", Fixed(suiteIdle.wakeupsPerSecond, 1),
      Fixed(peerIdle.wakeupsPerSecond, 1), "1");
  Row("The same after a tune through a sound device (SDL disk driver)",
      Fixed(soundIdle.wakeupsPerSecond, 1) + ", " + Fixed(soundIdle.cpuPercent, 4, " % CPU"), "",
      "1");
  Row("Threads while idle (while the tune plays)",
      std::to_string(suiteIdle.threads) + " (" + std::to_string(tuneThreads) + ")",
      std::to_string(peerIdle.threads), "");
  Row("tty bytes a second while idle (the clock)", Fixed(suiteIdle.ttyBytesPerSecond, 0),
      Fixed(peerIdle.ttyBytesPerSecond, 0), "");
  Row("Clock on screen after the system's second, mean (max)",
      Fixed(suiteIdle.clockLateMean, 1) + " (" + Fixed(suiteIdle.clockLateMax, 1) + ") ms",
      Fixed(peerIdle.clockLateMean, 1) + " (" + Fixed(peerIdle.clockLateMax, 1) + ") ms", "50 ms");
  Row("Exec to first frame, median", Fixed(Median(suiteStart.seconds) * 1e3, 2, " ms"),
      Fixed(Median(peerStart.seconds) * 1e3, 2, " ms"),
      Fixed(1.3 * cat, 2, " ms") + " (1.3x cat, " + Fixed(cat, 2, " ms") + ")");
  Row("Bytes until the first frame shows (256 colours)", std::to_string(suiteStart.bytes),
      std::to_string(peerStart.bytes), "the peer's");
  Row("Bytes of one menu key (C)", std::to_string(suiteKeys.bytes), std::to_string(peerKeys.bytes),
      "");
  Row("Key written to its screen complete, median",
      Fixed(Median(suiteKeys.seconds) * 1e3, 3, " ms"),
      Fixed(Median(peerKeys.seconds) * 1e3, 3, " ms"), "1 ms");
  if (!suiteIdle.measured || !peerIdle.measured || !soundIdle.measured) {
    std::fprintf(stderr, "a clock did not tick while idle\n");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace bravello::bench

int main(int argc, char** argv) {
  double seconds = 10;
  int runs = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
  }
  return bravello::bench::Run(seconds, std::max(runs, 1));
}
