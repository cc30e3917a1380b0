// What the journal costs a save: one line appended (locked, the tail looked at, written,
// flushed to the disk) beside the save itself (a record written and flushed), on a real
// directory; and reading a year's journal of a busy club, as bravello history does.
#include "data/journal.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "platform/posix_filesystem.h"

namespace bravello {
namespace {

struct Dir {
  Dir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bravello-bench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Dir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

JournalEntry Round(int card) {
  GolferRecord g;
  g.cardNumber = static_cast<std::int16_t>(card);
  g.lastName.Set("PALMER");
  g.firstName.Set("ARNOLD");
  return ChangeEntries(g, g, std::vector<RoundEntered>{{90, 70.5F, 13.44F, 12.48F}})[0];
}

const JournalStamp kStamp{"2026-12-22T10:30:00+01:00", "PELWIN", "tty1"};

void BM_SaveRecord(benchmark::State& state) {
  Dir dir;
  PosixFileSystem files(dir.path);
  auto golfers = OpenGolferRecords(files, kGolferFileName);
  GolferRecord g;
  StorePassword(g, "ACE");
  WriteGolferRecord(*golfers, 1, g);
  for (auto _ : state) SaveGolferRecord(*golfers, 1, g, 1);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond);

void BM_AppendJournalLine(benchmark::State& state) {
  Dir dir;
  PosixFileSystem files(dir.path);
  for (auto _ : state) AppendJournal(files, kStamp, {Round(7)});
}
BENCHMARK(BM_AppendJournalLine)->Unit(benchmark::kMicrosecond);

// 50,000 rounds: a club of 1000 golfers entering 50 a year each.
void BM_ReadYearOfJournal(benchmark::State& state) {
  Dir dir;
  PosixFileSystem files(dir.path);
  std::vector<JournalEntry> lines;
  for (int i = 0; i < 50000; ++i) lines.push_back(Round(i % 1000 + 1));
  AppendJournal(files, kStamp, lines);
  for (auto _ : state) {
    JournalContents c = ReadJournal(files);
    benchmark::DoNotOptimize(c.entries.size());
  }
  state.counters["bytes"] = static_cast<double>(files.ReadAll(kJournalFileName).size());
}
BENCHMARK(BM_ReadYearOfJournal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bravello

BENCHMARK_MAIN();
