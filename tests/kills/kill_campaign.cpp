/*
 * Runs the campaign in two rounds of forked workers: the first times every variant, the second
 * executes the planned runs. Plans are made in the parent between the rounds and reach the workers
 * through the memory they inherit, while timings and results come back as separated text through
 * pipes. A text that starts with the byte 1 reports a failure instead of a result. Timings follow
 * the order of Variants(), results that of the plans, and Summary pairs them by index.
 */
#include "kill_campaign.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bravello::test {

namespace {

// A kField stands between the fields of a record and a kItem after each item of a list, so the
// texts carried must contain neither.
constexpr char kField = '\x1f';
constexpr char kItem = '\x1e';

// Ends every item with kItem instead of only separating them, so that Split also gives back an
// empty last item.
std::string JoinItems(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items) out += i + kItem;
  return out;
}

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1) {
    out.push_back(text.substr(from, at - from));
  }
  // Nothing follows a final separator: a, kItem, b, kItem gives two items, and an empty text gives
  // none.
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}

std::string Serialize(const Timing& t) {
  std::string writes;
  for (double w : t.writes) writes += std::to_string(w) + kItem;
  return std::to_string(t.seconds) + kField + writes + kField + JoinItems(t.problems) + kField +
         JoinItems(t.journal);
}

Timing ParseTiming(const std::string& text) {
  std::vector<std::string> f = Split(text, kField);
  // Split drops an empty last field: without journal lines it finds three fields, and the resize
  // restores the fourth as an empty text.
  f.resize(4);
  Timing t;
  t.seconds = std::stod(f[0]);
  for (const std::string& w : Split(f[1], kItem)) t.writes.push_back(std::stod(w));
  t.problems = Split(f[2], kItem);
  t.journal = Split(f[3], kItem);
  return t;
}

std::string Serialize(const RunResult& r) {
  return std::to_string(r.index) + kField + r.outcome + kField + r.screen + kField +
         std::to_string(r.stepsDone) + kField + r.leftovers + kField +
         (r.restartKilled ? "1" : "0") + kField + JoinItems(r.problems) + kField +
         std::to_string(r.journalLines);
}

RunResult ParseResult(const std::string& text) {
  std::vector<std::string> f = Split(text, kField);
  f.resize(8);
  RunResult r;
  r.index = std::stoi(f[0]);
  r.outcome = f[1];
  r.screen = f[2];
  r.stepsDone = std::stoi(f[3]);
  r.leftovers = f[4];
  r.restartKilled = f[5] == "1";
  r.problems = Split(f[6], kItem);
  r.journalLines = f[7].empty() ? 0 : std::stoi(f[7]);
  return r;
}

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // A write may take only part of the bytes. WriteAll runs in a worker, where a failure ends the
    // process; the parent then finds the remaining results absent.
    ssize_t n = ::write(fd, p, size);
    if (n <= 0) ::_exit(3);
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// A worker's pipe: blobs of (index, length, bytes).
struct WorkerPipe {
  pid_t pid = -1;
  int fd = -1;
  std::string buffer;
};

void TakeBlobs(WorkerPipe& w, std::vector<std::string>& out, std::vector<bool>& got) {
  // One read can bring several blobs or part of one, so whole blobs are taken and the rest stays
  // buffered. A text of 5 bytes needs 13 with its head; with 10 there, it waits for the next read.
  for (;;) {
    if (w.buffer.size() < 8) return;
    std::int32_t index = 0;
    std::uint32_t length = 0;
    std::memcpy(&index, w.buffer.data(), 4);
    std::memcpy(&length, w.buffer.data() + 4, 4);
    if (w.buffer.size() < 8 + length) return;
    out[static_cast<std::size_t>(index)] = w.buffer.substr(8, length);
    got[static_cast<std::size_t>(index)] = true;
    w.buffer.erase(0, 8 + length);
  }
}

}  // namespace

std::vector<std::string> InWorkers(int count, int workers,
                                   const std::function<std::string(int)>& fn) {
  std::vector<WorkerPipe> pipes;
  // Otherwise each child would inherit a copy of output still buffered and could print it again.
  std::fflush(nullptr);
  for (int w = 0; w < std::min(workers, count); ++w) {
    int fds[2];
    // Close-on-exec keeps programs started by fn from holding a write end, which would delay the
    // end of file after the worker is gone.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      ::close(fds[0]);
      // With 10 items and 4 workers, worker 1 takes 1, 5 and 9.
      for (int i = w; i < count; i += workers) {
        std::string blob;
        try {
          blob = fn(i);
        } catch (const std::exception& e) {
          blob = std::string("\x01") + e.what();
        }
        const auto index = static_cast<std::int32_t>(i);
        const auto length = static_cast<std::uint32_t>(blob.size());
        WriteAll(fds[1], &index, 4);
        WriteAll(fds[1], &length, 4);
        WriteAll(fds[1], blob.data(), blob.size());
      }
      ::_exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its write end before the next fork, so no later worker inherits it and
    // the worker's exit shows as end of file.
    pipes.push_back(WorkerPipe{pid, fds[0], {}});
  }
  std::vector<std::string> out(static_cast<std::size_t>(count));
  std::vector<bool> got(static_cast<std::size_t>(count), false);
  std::size_t open = pipes.size();
  while (open > 0) {
    std::vector<pollfd> fds;
    // A finished pipe keeps its place with descriptor -1, which poll ignores, so that index k
    // means the same worker in both vectors.
    for (const WorkerPipe& w : pipes) fds.push_back(pollfd{w.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 1000) <= 0) continue;
    for (std::size_t k = 0; k < pipes.size(); ++k) {
      // A hang-up can come with bytes still in the pipe, so the pipe is closed only when read
      // gives no more.
      if (pipes[k].fd < 0 || (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buf[65536];
      ssize_t n = ::read(pipes[k].fd, buf, sizeof buf);
      if (n > 0) {
        pipes[k].buffer.append(buf, static_cast<std::size_t>(n));
        TakeBlobs(pipes[k], out, got);
      } else {
        ::close(pipes[k].fd);
        pipes[k].fd = -1;
        --open;
      }
    }
  }
  // Waiting comes after the reading, because a worker blocked on a full pipe would never exit.
  for (const WorkerPipe& w : pipes) {
    int status = 0;
    ::waitpid(w.pid, &status, 0);
  }
  // If worker 1 of 4 dies during item 5 of 10, items 5 and 9 get this mark, while item 1 and the
  // other workers' results stand.
  for (int i = 0; i < count; ++i) {
    if (!got[static_cast<std::size_t>(i)])
      out[static_cast<std::size_t>(i)] = "\x01the worker gave no result";
  }
  return out;
}

CampaignReport RunCampaign(std::uint64_t seed, int runs, int workers, const PlanFilter& filter) {
  CampaignReport report;
  const int variants = static_cast<int>(Variants().size());
  for (const std::string& blob : InWorkers(variants, workers, [](int v) {
         return Serialize(TimeVariant(static_cast<std::size_t>(v)));
       })) {
    if (!blob.empty() && blob[0] == '\x01') {
      Timing failed;
      failed.problems.push_back(blob.substr(1));
      // A failed variant still takes its place, since a timing's index is the variant's number.
      report.timings.push_back(failed);
    } else {
      report.timings.push_back(ParseTiming(blob));
    }
  }
  for (const Timing& t : report.timings) {
    if (!t.problems.empty()) return report;  // no plan without the timings of every variant
  }
  for (int i = 0; i < runs; ++i) report.plans.push_back(PlanRun(seed, i, report.timings, filter));
  const std::vector<RunPlan>& plans = report.plans;
  std::vector<std::string> blobs = InWorkers(runs, workers, [&plans](int i) {
    return Serialize(ExecuteRun(plans[static_cast<std::size_t>(i)]));
  });
  for (int i = 0; i < runs; ++i) {
    const std::string& blob = blobs[static_cast<std::size_t>(i)];
    if (!blob.empty() && blob[0] == '\x01') {
      RunResult r;
      r.index = i;
      r.problems.push_back("the run failed: " + blob.substr(1));
      report.results.push_back(r);
    } else {
      report.results.push_back(ParseResult(blob));
    }
  }
  return report;
}

std::string Describe(const RunPlan& plan) {
  const Variant& v = Variants()[plan.variant];
  char at[32];
  std::snprintf(at, sizeof at, "%.3f s", plan.killAt);
  return "run " + std::to_string(plan.index) + ": " + v.program + " " + OperationName(v.op) + " (" +
         v.name + "), " + (plan.hangUp ? "hang-up (SIGHUP)" : SignalName(plan.signo)) + " at " +
         at + " (" + AimName(plan.aim) + ")" +
         (plan.modernTerminal ? ", keyboard enhancement" : "") + ", then " + plan.restartWith +
         (plan.restartKillAt >= 0
              ? " (killed at " + std::to_string(plan.restartKillAt) + " s if work is left)"
              : "");
}

std::string Summary(const CampaignReport& report) {
  std::ostringstream out;
  out << "Variants (uninterrupted: seconds, file changes):\n";
  for (std::size_t i = 0; i < report.timings.size(); ++i) {
    const Variant& v = Variants()[i];
    const Timing& t = report.timings[i];
    out << "  " << v.program << " " << OperationName(v.op) << " (" << v.name << "): " << t.seconds
        << " s, " << t.writes.size() << " changes";
    if (!t.writes.empty()) out << " from " << t.writes.front() << " to " << t.writes.back() << " s";
    out << "\n";
  }
  std::map<std::string, std::map<std::string, int>> byOperation;  // operation -> column -> runs
  std::map<std::string, int> leftovers, screens, aims;
  int failed = 0, restartsKilled = 0;
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    const RunPlan& p = report.plans[i];
    const RunResult& r = report.results[i];
    const Variant& v = Variants()[p.variant];
    auto& row = byOperation[std::string(OperationName(v.op))];
    ++row["runs"];
    ++row[SignalName(p.signo)];
    if (p.hangUp) ++row["hang-up"];
    ++row[r.outcome.empty() ? "no state" : r.outcome];
    if (r.journalLines > 0) ++row["journalled"];
    if (r.outcome == "after" && r.journalLines == 0) ++row["unjournalled"];
    if (!r.leftovers.empty()) ++leftovers[r.leftovers];
    ++screens[r.screen.empty() ? "(blank)" : r.screen];
    ++aims[AimName(p.aim)];
    if (!r.problems.empty()) ++failed;
    if (r.restartKilled) ++restartsKilled;
  }
  // These names must match the keys counted above: a key absent from the list is not printed, and
  // a name without a count shows 0.
  const char* columns[] = {"runs",  "SIGKILL", "SIGTERM",  "SIGHUP",     "hang-up",     "before",
                           "after", "neither", "no state", "journalled", "unjournalled"};
  out << "Runs: " << report.results.size() << ", with problems: " << failed
      << " (hang-up: SIGHUP by closing the terminal, counted under SIGHUP too)\n";
  out << "  operation  ";
  for (const char* c : columns) out << " " << c;
  out << "\n";
  for (const auto& [op, row] : byOperation) {
    // Pads to 11 columns, as wide as the heading, with at least one blank: purge gets 6,
    // correction gets 1.
    out << "  " << op << std::string(11 - std::min<std::size_t>(10, op.size()), ' ');
    for (const char* c : columns) {
      auto it = row.find(c);
      std::string n = std::to_string(it == row.end() ? 0 : it->second);
      // Right-aligned under its heading: 40 under runs gets 3 blanks. The min keeps the unsigned
      // subtraction from wrapping when the number is longer than the heading.
      out << std::string(std::strlen(c) + 1 - std::min(std::strlen(c), n.size()), ' ') << n;
    }
    out << "\n";
  }
  out << "(journalled: the operation's lines are in the journal, and the files are as after;\n"
         " unjournalled: as after, the program ended between its save and its journal line)\n";
  out << "Aimed at:";
  for (const auto& [aim, n] : aims) out << " " << aim << " " << n << ";";
  out << "\nScreens when the signal came:\n";
  for (const auto& [screen, n] : screens) out << "  " << n << "  " << screen << "\n";
  out << "Purge leftovers found after a kill (completed or rolled back at the next start):\n";
  for (const auto& [what, n] : leftovers) out << "  " << n << "  " << what << "\n";
  out << "  of these, " << restartsKilled
      << " had the first start afterwards killed by SIGKILL too\n";
  return out.str();
}

}  // namespace bravello::test
