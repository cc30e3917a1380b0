// The kill campaign: every variant timed once, then the runs shared out among worker
// processes, each run planned from the seed and its number alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kill_run.h"

namespace bravello::test {

struct CampaignReport {
  std::vector<Timing> timings;
  std::vector<RunPlan> plans;
  std::vector<RunResult> results;  // in run order
};

// Runs `fn(i)` for i in 0..count-1 in up to `workers` forked processes, each taking every
// workers-th i, and returns what each call gave, in order of i.
std::vector<std::string> InWorkers(int count, int workers,
                                   const std::function<std::string(int)>& fn);

CampaignReport RunCampaign(std::uint64_t seed, int runs, int workers,
                           const PlanFilter& filter = {});

// A table of the figures: runs by operation, signal and aim, outcomes, leftovers.
std::string Summary(const CampaignReport& report);
// One line naming a run, for reproducing it.
std::string Describe(const RunPlan& plan);

}  // namespace bravello::test
