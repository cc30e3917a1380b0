// The jobs of the private print spooler that with_cupsd.sh starts.
#pragma once

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "harness/headless_machine.h"

namespace bravello::test {

// Waits until the queue has no active job (about 10 s at the most).
inline void WaitUntilDone(const std::string& queue) {
  for (int i = 0; i < 200; ++i) {
    cups_job_t* jobs = nullptr;
    int active = cupsGetJobs(&jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    if (active == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Waits until the queue has no active job; its last job's id, or 0.
inline int LastJobOf(const std::string& queue) {
  WaitUntilDone(queue);
  cups_job_t* jobs = nullptr;
  int n = cupsGetJobs(&jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
  int last = 0;
  for (int i = 0; i < n; ++i) last = std::max(last, jobs[i].id);
  cupsFreeJobs(n, jobs);
  return last;
}

// The job's document as the spooler kept it (BRAVELLO_SPOOL_JOBS).
inline std::string KeptDocument(int job) {
  char name[32];
  std::snprintf(name, sizeof name, "/d%05d-001", job);
  return ReadFileBytes(std::getenv("BRAVELLO_SPOOL_JOBS") + std::string(name));
}

}  // namespace bravello::test
