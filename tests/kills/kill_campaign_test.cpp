// The kill campaign: real programs in a pseudo-terminal sent SIGKILL, SIGTERM or SIGHUP at
// random moments of add, change, correction, mark and purge. Every run must leave the club
// clean with the golfer file exactly as before or as after the operation, and a program asked
// to end must leave the terminal as it found it.
//
// BRAVELLO_KILL_RUNS (default 40), BRAVELLO_KILL_SEED (default: a fresh one, printed),
// BRAVELLO_KILL_WORKERS (default: the processors, at most 12), BRAVELLO_KILL_ONLY (one run of
// the seed, for reproducing it), BRAVELLO_KILL_OPERATION (add, change, correction, mark or
// purge only) and BRAVELLO_KILL_SIGNAL (KILL, TERM or HUP only) narrow a campaign.
#include "kill_campaign.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace bravello::test {
namespace {

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

std::uint64_t Seed() {
  const char* v = std::getenv("BRAVELLO_KILL_SEED");
  if (v != nullptr && *v != '\0') return std::strtoull(v, nullptr, 10);
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

PlanFilter Filter() {
  PlanFilter f;
  if (const char* op = std::getenv("BRAVELLO_KILL_OPERATION")) f.operation = op;
  if (const char* sig = std::getenv("BRAVELLO_KILL_SIGNAL")) {
    const std::string name = sig;
    f.signo = name == "KILL" ? SIGKILL : name == "TERM" ? SIGTERM : name == "HUP" ? SIGHUP : 0;
  }
  return f;
}

std::string Problems(const RunResult& r) {
  std::string out;
  for (const std::string& p : r.problems) out += "\n  - " + p;
  return out;
}

TEST(KillCampaign, EveryRunLeavesTheClubAsBeforeOrAsAfter) {
  const std::uint64_t seed = Seed();
  const int runs = static_cast<int>(EnvNumber("BRAVELLO_KILL_RUNS", 40));
  const long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  const int workers =
      static_cast<int>(EnvNumber("BRAVELLO_KILL_WORKERS", std::min<long>(12, std::max(1L, cpus))));
  const long only = EnvNumber("BRAVELLO_KILL_ONLY", -1);
  std::cout << "kill campaign: seed " << seed << ", " << runs << " runs, " << workers << " workers"
            << std::endl;

  if (only >= 0) {
    std::vector<Timing> timings;
    for (std::size_t v = 0; v < Variants().size(); ++v) timings.push_back(TimeVariant(v));
    RunPlan plan = PlanRun(seed, static_cast<int>(only), timings, Filter());
    RunResult r = ExecuteRun(plan);
    std::cout << Describe(plan) << ": " << r.outcome << ", signal on \"" << r.screen << "\" after "
              << r.stepsDone << " steps" << Problems(r) << std::endl;
    EXPECT_TRUE(r.problems.empty()) << "seed " << seed << " " << Describe(plan) << Problems(r);
    return;
  }

  CampaignReport report = RunCampaign(seed, runs, workers, Filter());
  for (std::size_t v = 0; v < report.timings.size(); ++v) {
    for (const std::string& p : report.timings[v].problems) {
      ADD_FAILURE() << "uninterrupted " << Variants()[v].program << " " << Variants()[v].name
                    << ": " << p;
    }
  }
  ASSERT_EQ(report.results.size(), static_cast<std::size_t>(runs));
  std::cout << Summary(report);
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    const RunResult& r = report.results[i];
    EXPECT_TRUE(r.problems.empty())
        << "seed " << seed << " " << Describe(report.plans[i]) << ", signal on \"" << r.screen
        << "\" after " << r.stepsDone << " steps" << Problems(r);
  }
}

}  // namespace
}  // namespace bravello::test
