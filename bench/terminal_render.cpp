// The renderer and the key decoder in the process: bytes and time of the first frame, of one
// menu key's change and of a clock tick, against a naive renderer that repaints the whole
// screen on every pass; decoding a key; and the tty bytes a second of an idle menu costs.
#include <benchmark/benchmark.h>

#include <string>

#include "menu_frames.h"
#include "platform/real/key_decoder.h"
#include "platform/real/renderer.h"

namespace bravello::bench {
namespace {

constexpr CursorState kHidden{1, 1, false};

// Renders `to` over `from`; the naive renderer forgets what the terminal shows first.
std::size_t Render(Renderer& r, const TextPage& from, const TextPage& to, bool naive,
                   std::string& out) {
  out.clear();
  r.Render(from, kHidden, out);
  out.clear();
  if (naive) r.Invalidate();
  r.Render(to, kHidden, out);
  return out.size();
}

void FirstFrame(benchmark::State& state) {
  const MenuFrames& f = Frames();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    Renderer r(ColourMode::kTrueColour);
    r.Render(f.mainMenu, kHidden, out);
    bytes = out.size();
    out.clear();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
// A first frame is whole for every renderer.
BENCHMARK(FirstFrame);

void MenuKeyChange(benchmark::State& state, bool naive) {
  const MenuFrames& f = Frames();
  Renderer r(ColourMode::kTrueColour);
  std::string out;
  r.Render(f.mainMenu, kHidden, out);
  std::size_t bytes = 0;
  bool forth = true;
  for (auto _ : state) {
    out.clear();
    if (naive) r.Invalidate();
    r.Render(forth ? f.managersMenu : f.mainMenu, kHidden, out);
    if (forth) bytes = out.size();
    forth = !forth;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(MenuKeyChange, diff, false);
BENCHMARK_CAPTURE(MenuKeyChange, naive, true);

void ClockTick(benchmark::State& state, bool naive) {
  const MenuFrames& f = Frames();
  Renderer r(ColourMode::kTrueColour);
  std::string out;
  std::size_t bytes = 0, ticks = 0;
  for (auto _ : state) {
    const TextPage& from = f.idle[ticks % (f.idle.size() - 1)];
    const TextPage& to = f.idle[ticks % (f.idle.size() - 1) + 1];
    bytes += Render(r, from, to, naive, out);
    ++ticks;
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(ticks);
}
BENCHMARK_CAPTURE(ClockTick, diff, false);
BENCHMARK_CAPTURE(ClockTick, naive, true);

// A second of the idle main menu: every page the program shows in it, as bytes to the tty.
void IdleSecond(benchmark::State& state, bool naive) {
  const MenuFrames& f = Frames();
  Renderer r(ColourMode::kTrueColour);
  std::string out;
  r.Render(f.idle.front(), kHidden, out);
  const auto passes = static_cast<int>(f.presentsPerSecond + 0.5);
  std::size_t bytes = 0, seconds = 0;
  for (auto _ : state) {
    const TextPage& page = f.idle[1 + seconds % (f.idle.size() - 1)];
    for (int i = 0; i < passes; ++i) {
      out.clear();
      if (naive) r.Invalidate();
      r.Render(page, kHidden, out);
      bytes += out.size();
    }
    ++seconds;
  }
  state.counters["tty_bytes_per_s"] = static_cast<double>(bytes) / static_cast<double>(seconds);
  state.counters["passes_per_s"] = f.presentsPerSecond;
}
BENCHMARK_CAPTURE(IdleSecond, diff, false);
BENCHMARK_CAPTURE(IdleSecond, naive, true);

// A key through the decoder and its screen change through the renderer: the terminal side of
// the path of one key (the program's handling of it is in the end-to-end measurement).
void DecodeAndRenderKey(benchmark::State& state, bool naive) {
  const MenuFrames& f = Frames();
  Renderer r(ColourMode::kTrueColour);
  KeyDecoder d;
  std::string out;
  r.Render(f.mainMenu, kHidden, out);
  bool forth = true;
  MonoTime t = 0;
  for (auto _ : state) {
    d.Feed(forth ? "c" : "\x1b[21~", t += 1000);
    benchmark::DoNotOptimize(d.TakeKey());
    out.clear();
    if (naive) r.Invalidate();
    r.Render(forth ? f.managersMenu : f.mainMenu, kHidden, out);
    forth = !forth;
  }
}
BENCHMARK_CAPTURE(DecodeAndRenderKey, diff, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodeAndRenderKey, naive, true)->Unit(benchmark::kMicrosecond);

void DecodeKeys(benchmark::State& state) {
  KeyDecoder d;
  const std::string keys = "a\r\x1b[A\x1b[21~\x1b[3;7~\x1b[109;71u\xc3\xbc\x1bm";
  MonoTime t = 0;
  std::size_t n = 0;
  for (auto _ : state) {
    d.Feed(keys, t += 1000);
    while (d.TakeKey()) ++n;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(n));
}
BENCHMARK(DecodeKeys);

}  // namespace
}  // namespace bravello::bench

BENCHMARK_MAIN();
