// Building the password index of the largest club: the whole build (open, block reads, sort)
// and the sort alone, against the classic halving-gap Shell sort with shrinking bubble passes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <utility>
#include <vector>

#include "frame/golfers.h"
#include "largest_club.h"

namespace bravello::bench {
namespace {

LargestClub& Club() {
  static LargestClub club;
  return club;
}

bool Greater(const IndexEntry& a, const IndexEntry& b) {
  return std::memcmp(a.key.Bytes().data(), b.key.Bytes().data(), kPasswordWidth) > 0;
}

// The classic sort: gaps N/2, N/4, ... 1; at each gap, bubble passes over rows 1..limit that
// shrink to the last exchange, until a pass exchanges nothing.
void ShellSort(std::vector<IndexEntry>& index, int n) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    int limit = n - gap;
    int lastSwap = 0;
    do {
      lastSwap = 0;
      for (int row = 1; row <= limit; ++row) {
        IndexEntry& a = index[static_cast<std::size_t>(row - 1)];
        IndexEntry& b = index[static_cast<std::size_t>(row - 1 + gap)];
        if (Greater(a, b)) {
          std::swap(a, b);
          lastSwap = row;
        }
      }
      limit = lastSwap;
    } while (lastSwap != 0);
  }
}

// The index in file order, as the build fills it before sorting.
std::vector<IndexEntry> Unsorted(Module& m) {
  BuildIndex(m);
  std::vector<IndexEntry> entries(m.index.size());
  for (const IndexEntry& e : m.index) entries[static_cast<std::size_t>(e.recordNumber - 1)] = e;
  return entries;
}

void BM_BuildIndex(benchmark::State& state) {
  Module& m = Club().M();
  for (auto _ : state) {
    BuildIndex(m);
    benchmark::DoNotOptimize(m.index.data());
  }
  if (m.recordCount != kMaxGolfers) state.SkipWithError("the index is not full");
  state.SetItemsProcessed(state.iterations() * m.recordCount);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

void BM_SortIndex(benchmark::State& state) {
  Module& m = Club().M();
  const std::vector<IndexEntry> unsorted = Unsorted(m);
  for (auto _ : state) {
    m.index = unsorted;
    SortIndex(m);
    benchmark::DoNotOptimize(m.index.data());
  }
  state.SetItemsProcessed(state.iterations() * m.recordCount);
}
BENCHMARK(BM_SortIndex)->Unit(benchmark::kMillisecond);

void BM_ClassicShellSort(benchmark::State& state) {
  Module& m = Club().M();
  const std::vector<IndexEntry> unsorted = Unsorted(m);
  for (auto _ : state) {
    m.index = unsorted;
    ShellSort(m.index, m.recordCount);
    benchmark::DoNotOptimize(m.index.data());
  }
  state.SetItemsProcessed(state.iterations() * m.recordCount);
  // Both sorts give the same order (keys are unique).
  std::vector<IndexEntry> shell = m.index;
  SortIndex(m);
  for (std::size_t k = 0; k < shell.size(); ++k) {
    if (shell[k].recordNumber != m.index[k].recordNumber) {
      state.SkipWithError("the classic sort disagrees");
      break;
    }
  }
}
BENCHMARK(BM_ClassicShellSort)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bravello::bench

BENCHMARK_MAIN();
