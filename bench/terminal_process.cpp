// MARDEK as a process in a pseudo-terminal (libvterm as the terminal): exec to the first
// frame, a key's way from the terminal to the screen, and the CPU and tty bytes of a menu
// that waits, with how late the clock on screen changes after the system's second.
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "menu_frames.h"
#include "pty_session.h"

namespace bravello::bench {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kMardek = std::string(BRAVELLO_PROGRAM_DIR) + "/MARDEK";
const std::vector<std::string> kTerminal = {"TERM=xterm-256color", "COLORTERM=truecolor"};

bool IsClock(int row, int col) {
  return row == 2 && ((col >= 3 && col <= 12) || (col >= 67 && col <= 76));
}

bool Shows(test::PtySession& s, const TextPage& page) {
  return s.Vt().DiffWithPage(page, ColourMode::kTrueColour, IsClock).empty();
}

// CPU time the process has used, in nanoseconds.
double CpuNanos(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ExecToFirstFrame(benchmark::State& state) {
  const MenuFrames& f = Frames();
  std::vector<double> times;
  for (auto _ : state) {
    auto start = Clock::now();
    test::PtySession s(kMardek, f.dir.Path(), kTerminal);
    if (!s.WaitFor([&] { return Shows(s, f.mainMenu); }, 5)) state.SkipWithError("no first frame");
    times.push_back(Seconds(Clock::now() - start));
    state.SetIterationTime(times.back());
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2] * 1e3;
}
BENCHMARK(ExecToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// C goes to the manager's menu and Q back: from the key's bytes written to the terminal to
// its screen complete in the terminal (Q, not Esc, which waits to be sure it is alone).
void KeyToScreen(benchmark::State& state) {
  const MenuFrames& f = Frames();
  test::PtySession s(kMardek, f.dir.Path(), kTerminal);
  if (!s.WaitFor([&] { return Shows(s, f.mainMenu); }, 5)) state.SkipWithError("no first frame");
  s.Drain(0.2);
  bool forth = true;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = s.Output().size();
    auto start = Clock::now();
    s.Send(forth ? "c" : "q");
    const TextPage& want = forth ? f.managersMenu : f.mainMenu;
    if (!s.WaitFor([&] { return Shows(s, want); }, 5))
      state.SkipWithError("the screen did not come");
    state.SetIterationTime(Seconds(Clock::now() - start));
    if (forth) bytes = s.Output().size() - before;
    forth = !forth;
    s.Drain(0.02);
  }
  state.counters["bytes_for_C"] = static_cast<double>(bytes);
}
BENCHMARK(KeyToScreen)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// Ten seconds of the main menu waiting for a key.
void IdleMenu(benchmark::State& state) {
  const MenuFrames& f = Frames();
  for (auto _ : state) {
    test::PtySession s(kMardek, f.dir.Path(), kTerminal);
    if (!s.WaitFor([&] { return Shows(s, f.mainMenu); }, 5)) state.SkipWithError("no first frame");
    s.Drain(0.5);
    const double cpu0 = CpuNanos(s.Pid());
    const std::size_t bytes0 = s.Output().size();
    const auto start = Clock::now();
    std::string clock = s.Row(2).substr(66, 10);
    double lateMax = 0, lateSum = 0;
    int ticks = 0;
    s.WaitFor(
        [&] {
          std::string now = s.Row(2).substr(66, 10);
          if (now != clock) {
            timeval tv{};
            ::gettimeofday(&tv, nullptr);
            const double late = tv.tv_usec / 1e3;  // ms past the system's second
            lateMax = std::max(lateMax, late);
            lateSum += late;
            ++ticks;
            clock = now;
          }
          return false;
        },
        10);
    const double wall = Seconds(Clock::now() - start);
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = (CpuNanos(s.Pid()) - cpu0) / (wall * 1e9) * 100;
    state.counters["tty_bytes_per_s"] = static_cast<double>(s.Output().size() - bytes0) / wall;
    state.counters["clock_late_ms_max"] = lateMax;
    state.counters["clock_late_ms_mean"] = ticks ? lateSum / ticks : 0;
  }
}
BENCHMARK(IdleMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace bravello::bench

BENCHMARK_MAIN();
