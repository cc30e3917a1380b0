// The campaign of several terminals: 2 to 8 real MARDEKs and PELWINs in pseudo-terminals on one
// club, each doing random operations (adds, rounds, changes, corrections, marks, views, browses,
// now and then a purge; sometimes bravello imports) at the same time, with random SIGKILLs among
// them. Every run must leave the golfer file and ITEM.099 as some order of the operations seen
// confirmed on the screens leaves them (each once; one in the middle of its save when its
// program was killed, once or not at all), one before another wherever it was confirmed before
// the other's last key, and bravello check must find nothing.
//
// BRAVELLO_SEVERAL_RUNS (default 3), BRAVELLO_SEVERAL_SECONDS (how long each run starts
// operations, default 12), BRAVELLO_SEVERAL_SEED (default: a fresh one, printed),
// BRAVELLO_SEVERAL_WORKERS (default: the runs, at most 6), BRAVELLO_SEVERAL_ONLY (one run of the
// seed, for reproducing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>

#include "kill_campaign.h"
#include "several_run.h"

namespace bravello::test {
namespace {

double EnvNumber(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtod(v, nullptr) : fallback;
}

std::uint64_t Seed() {
  const char* v = std::getenv("BRAVELLO_SEVERAL_SEED");
  if (v != nullptr && *v != '\0') return std::strtoull(v, nullptr, 10);
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

TEST(SeveralTerminals, EveryRunLeavesTheFilesAsTheConfirmedOperationsDo) {
  const std::uint64_t seed = Seed();
  const int runs = static_cast<int>(EnvNumber("BRAVELLO_SEVERAL_RUNS", 3));
  const double seconds = EnvNumber("BRAVELLO_SEVERAL_SECONDS", 12);
  const int workers = static_cast<int>(EnvNumber("BRAVELLO_SEVERAL_WORKERS", std::min(runs, 6)));
  const int only = static_cast<int>(EnvNumber("BRAVELLO_SEVERAL_ONLY", -1));
  std::cout << "several terminals: seed " << seed << ", " << runs << " runs of " << seconds
            << " s, " << workers << " workers" << std::endl;
  const std::vector<std::string> blobs = InWorkers(
      only >= 0 ? 1 : runs, only >= 0 ? 1 : workers,
      [&](int i) { return Encode(RunSeveral(PlanSeveral(seed, only >= 0 ? only : i, seconds))); });
  std::vector<SeveralResult> results;
  for (const std::string& blob : blobs) {
    ASSERT_FALSE(blob.empty() || blob[0] == '\x01') << "a run failed to report: " << blob;
    results.push_back(Decode(blob));
  }
  for (const SeveralResult& r : results) {
    for (const std::string& p : r.problems) {
      ADD_FAILURE() << "run " << r.index << " (" << r.programs
                    << " programs; BRAVELLO_SEVERAL_SEED=" << seed
                    << " BRAVELLO_SEVERAL_ONLY=" << r.index << "): " << p;
    }
  }
  std::cout << SeveralSummary(results) << std::endl;
  int confirmed = 0;
  for (const SeveralResult& r : results) confirmed += r.figures.confirmed;
  EXPECT_GT(confirmed, runs) << "the runs confirmed hardly anything";
}

}  // namespace
}  // namespace bravello::test
