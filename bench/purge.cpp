// The manager's purge of a club of 1000 golfers, 100 of them marked, after earlier purges have
// left 0 or 32767 golfers in ITEM.099: the work after its key (on a machine whose waits cost
// no time, over real files), against the file work it cannot do without: ITEM.001 and ITEM.099
// read once and written once as ITEM.010 and ITEM.099.new, in large blocks, flushed and put in
// place by the same renames. The purge should take at most twice that (the ratio).
#include "manager/purge.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/data/temp_club.h"
#include "../tests/harness/null_machine.h"
#include "data/golfer_file.h"
#include "data/purge_files.h"
#include "frame/club_hold.h"
#include "frame/golfers.h"
#include "frame/profiles.h"
#include "platform/keys.h"

namespace bravello::bench {
namespace {

constexpr int kGolfers = 1000;
constexpr int kMarkedEvery = 10;

// Waits cost nothing: the clock jumps to their deadline. D confirms the purge, and the key its
// last screen waits for ends it.
class PurgeMachine final : public test::NullMachine {
 public:
  explicit PurgeMachine(FileSystem& files) : files_(files) {}
  void Present(const TextPage& page, const CursorState&) override {
    // " Press any key to continue !" in the last box, row 14 from column 39.
    done_ = page.At(14, 40).ch == 'P' && page.At(14, 46).ch == 'a' && page.At(14, 50).ch == 'k';
  }
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override {
    if (!confirmed_) {
      confirmed_ = true;
      return CharKey('D');
    }
    if (done_) return CharKey(' ');
    return NullMachine::WaitKey(deadline);
  }
  FileSystem& Files() override { return files_; }

 private:
  FileSystem& files_;
  bool confirmed_ = false;
  bool done_ = false;
};

std::string Records(int count, int firstCard, bool marks) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    GolferRecord r;
    StorePassword(r, "P" + std::to_string(100000 + firstCard + i).substr(1));
    r.lastName.Set("GOLFER");
    r.firstName.Set("FIRST");
    r.startDate.Set("12-22-2026");
    r.cardNumber = static_cast<std::int16_t>(firstCard + i);
    r.addMark = 'A';
    if (marks && i % kMarkedEvery == 0) r.deleteMark = '*';
    GolferBytes b = EncodeGolfer(r);
    bytes.append(b.begin(), b.end());
  }
  return bytes;
}

struct Club {
  explicit Club(int earlier)
      : golfers(Records(kGolfers, 1, true)), removed(Records(earlier, 1, false)) {}
  void Reset() {
    for (const char* name : {"ITEM.010", "ITEM.050", "ITEM.099.new"}) {
      if (dir.Files().Exists(name)) dir.Files().Remove(name);
    }
    dir.Write(kGolferFileName, golfers);
    dir.Write(kRemovedFileName, removed);
  }
  test::TempClub dir;
  std::string golfers, removed;
};

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double TimePurge(Club& club) {
  club.Reset();
  PurgeMachine machine(club.dir.Files());
  GolferRecord record;
  auto m = std::make_unique<Module>(machine, kMardek);
  if (OpenClubLocks(*m)) std::abort();  // as a program starts: the purge takes its hold
  {
    OperationHold inside = EnterOperationOrLeave(*m);  // as the main menu reads the files
    BuildIndex(*m);
  }
  const auto start = Clock::now();
  PurgeMarked(*m, record);
  m.reset();  // its files closed
  return Millis(Clock::now() - start);
}

// The same files read once and written once in blocks, flushed and put in place.
double TimeFilesOnce(Club& club) {
  club.Reset();
  FileSystem& files = club.dir.Files();
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kGolferBlockRecords) *
                                  kGolferRecordSize);
  const auto start = Clock::now();
  auto copy = [&](std::string_view from, std::string_view to) {
    auto in = OpenGolferRecords(files, from, OpenMode::kReadOnly);
    auto out = CreateGolferReplacement(files, to, from);
    const std::int64_t count = in->Count();
    for (std::int64_t n = 1; n <= count; n += kGolferBlockRecords) {
      const std::int64_t got =
          in->ReadBlock(n, std::min(kGolferBlockRecords, count - n + 1), block);
      out->WriteBlock(n, got,
                      std::span<const std::uint8_t>(block).first(static_cast<std::size_t>(got) *
                                                                 kGolferRecordSize));
    }
    out->Sync();
  };
  copy(kGolferFileName, kPurgeWorkFileName);
  copy(kRemovedFileName, kNewRemovedFileName);
  CommitPurge(files);
  return Millis(Clock::now() - start);
}

// The purge and the file work beside it, taking turns, so that a slow disk moves both: the
// iteration time is the purge's; the counters the medians and the median of the ratios.
void PurgeBesideFilesOnce(benchmark::State& state) {
  Club club(static_cast<int>(state.range(0)));
  std::vector<double> purge, once, ratio;
  for (auto _ : state) {
    purge.push_back(TimePurge(club));
    once.push_back(TimeFilesOnce(club));
    ratio.push_back(purge.back() / once.back());
    state.SetIterationTime(purge.back() / 1e3);
  }
  state.counters["purge_ms"] = Median(purge);
  state.counters["files_once_ms"] = Median(once);
  state.counters["ratio"] = Median(ratio);
}
BENCHMARK(PurgeBesideFilesOnce)
    ->Arg(0)
    ->Arg(kMaxGolfers)
    ->Iterations(31)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bravello::bench

BENCHMARK_MAIN();
