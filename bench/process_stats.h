// What a running process costs, summed over every thread it has (/proc/PID/task/*): CPU time
// and wake-ups (the times a thread went to sleep and was woken again).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bravello::bench {

struct ProcessStats {
  double cpuNanos = 0;    // time on a CPU, every thread
  long long wakeups = 0;  // voluntary context switches, every thread
  int threads = 0;
};

inline ProcessStats ReadProcessStats(pid_t pid) {
  ProcessStats s;
  std::error_code ec;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double ns = 0;
    if (!(schedstat >> ns)) continue;  // the thread has just ended
    s.cpuNanos += ns;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      constexpr std::string_view kVoluntary = "voluntary_ctxt_switches:";
      if (line.starts_with(kVoluntary)) s.wakeups += std::stoll(line.substr(kVoluntary.size()));
    }
    ++s.threads;
  }
  return s;
}

}  // namespace bravello::bench
