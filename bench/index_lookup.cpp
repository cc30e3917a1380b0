// Looking up one golfer by password in the index of the largest club: the binary search alone
// and the whole look-up with its one record read, over every golfer in a random order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "frame/golfers.h"
#include "largest_club.h"

namespace bravello::bench {
namespace {

LargestClub& Club() {
  static LargestClub club;
  return club;
}

std::vector<std::string> Shuffled() {
  std::vector<std::string> p = Club().PasswordsInFileOrder();
  std::shuffle(p.begin(), p.end(), std::mt19937(7));
  return p;
}

void BM_FindPassword(benchmark::State& state) {
  Module& m = Club().M();
  BuildIndex(m);
  const std::vector<std::string> wanted = Shuffled();
  std::size_t k = 0;
  for (auto _ : state) {
    int position = FindPassword(m, wanted[k]);
    benchmark::DoNotOptimize(position);
    if (position == 0) state.SkipWithError("a golfer was not found");
    if (++k == wanted.size()) k = 0;
  }
}
BENCHMARK(BM_FindPassword);

void BM_FindMissingPassword(benchmark::State& state) {
  Module& m = Club().M();
  BuildIndex(m);
  std::vector<std::string> wanted = Shuffled();
  for (std::string& p : wanted) p += p.size() < 8 ? "'" : "";  // between two keys or past one
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindPassword(m, wanted[k]));
    if (++k == wanted.size()) k = 0;
  }
}
BENCHMARK(BM_FindMissingPassword);

void BM_LookUpPassword(benchmark::State& state) {
  Module& m = Club().M();
  BuildIndex(m);
  const std::vector<std::string> wanted = Shuffled();
  GolferRecord buffer;
  std::size_t k = 0;
  for (auto _ : state) {
    if (!LookUpPassword(m, wanted[k], buffer)) state.SkipWithError("a golfer was not found");
    benchmark::DoNotOptimize(buffer);
    if (++k == wanted.size()) k = 0;
  }
}
BENCHMARK(BM_LookUpPassword);

}  // namespace
}  // namespace bravello::bench

BENCHMARK_MAIN();
