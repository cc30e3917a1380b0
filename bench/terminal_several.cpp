// Several programs of the suite at once on one club: how many score saves a second they make
// together, how long a save waits for the club's locks, and what a program costs while it waits
// for another. Whole-process measurements, not a test; the club is made under TMPDIR (a real
// disk: TMPDIR=/var/tmp bench_terminal_several).
//
// 1. Score saves a second with 1, 2, 4 and 8 real PELWINs in pseudo-terminals at once, each
//    entering rounds for a golfer of its own through the change dialog with every key of a round
//    typed ahead, for 10 seconds.
// 2. The locks of a save in the order the programs take them (the append lock shared, the
//    counters read, the save counted, the record's bytes exclusive while it is written and
//    flushed), by 1 to 8 processes saving at once, each its own record, and with one of them
//    adding golfers instead (the append lock exclusive): the wait for the locks, p50 and p99.
// 3. The processor time and wake-ups of a PELWIN that waits at its start while another program
//    holds the files as a whole, and of a MARDEK whose purge waits for another program's
//    operation, every thread summed.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/club_locks.h"
#include "data/golfer_file.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "platform/posix_filesystem.h"
#include "process_stats.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

using Clock = std::chrono::steady_clock;
const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;

double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void MakeClub(const TempDir& dir, int golfers) {
  WriteDefaultSettings(dir);
  std::vector<GolferRecord> list;
  for (int i = 0; i < golfers; ++i)
    list.push_back(MakeGolfer("P" + std::to_string(i), "LAST", "FIRST", i + 1));
  WriteGolfers(dir, list);
  MakeExecutable(dir, "SIVREL");
}

// The saves counted in the club's lock file.
std::uint64_t SavesCounted(const TempDir& dir) {
  const std::string bytes = dir.Read("ITEM.006");
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i) {
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return v;
}

// 1. Real PELWINs, each entering rounds for its own golfer.
void ScoreSaves(int programs) {
  TempDir dir;
  MakeClub(dir, programs);
  struct Kiosk {
    std::unique_ptr<PtySession> s;
    int round = 0;
    bool typed = false;
  };
  std::vector<Kiosk> kiosks(static_cast<std::size_t>(programs));
  for (int i = 0; i < programs; ++i) {
    auto& k = kiosks[static_cast<std::size_t>(i)];
    k.s = std::make_unique<PtySession>(kProgramDir + "/PELWIN", dir.Path());
    if (!k.s->WaitForRow(3, "New User  Registered Member")) {
      std::printf("PELWIN did not start\n");
      return;
    }
    k.s->Type("r");
    k.s->WaitForRow(2, "P L A Y E R ' S   M E N U");
  }
  const std::uint64_t before = SavesCounted(dir);
  const auto start = Clock::now();
  constexpr double kSeconds = 10;
  while (Since(start) < kSeconds) {
    for (int i = 0; i < programs; ++i) {
      Kiosk& k = kiosks[static_cast<std::size_t>(i)];
      k.s->Poll();
      if (!k.typed) {
        // One round and its save, every key typed ahead; the pauses end at the keys waiting.
        const int score = 80 + k.round % 20;
        k.s->Send("cP" + std::to_string(i) + "\ra\r" + std::to_string(score) + "\r70\rn\rs");
        k.typed = true;
        continue;
      }
      const GolferRecord r = ReadGolfers(dir)[static_cast<std::size_t>(i)];
      if (r.lastScore == 80 + k.round % 20 &&
          k.s->Row(2).find("P L A Y E R") != std::string::npos) {
        ++k.round;
        k.typed = false;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds = Since(start);
  const std::uint64_t saves = SavesCounted(dir) - before;
  std::printf("  %d PELWIN%s: %6.1f saves/s (%llu in %.1f s)\n", programs,
              programs == 1 ? " " : "s", static_cast<double>(saves) / seconds,
              static_cast<unsigned long long>(saves), seconds);
}

// 2. The save's locks, taken by `processes` processes at once for 3 seconds, each saving a record
// of its own; with `adder`, the first of them adds golfers instead (the append lock exclusive).
void LockWaits(int processes, bool adder) {
  TempDir dir;
  MakeClub(dir, 8);
  int out[2];
  if (::pipe(out) != 0) return;
  std::vector<pid_t> pids;
  for (int p = 0; p < processes; ++p) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(out[0]);
      PosixFileSystem files(dir.Path());
      ClubLocks locks(files);
      auto golfers = OpenGolferRecords(files, kGolferFileName);
      const bool adds = adder && p == 0;
      int n = p + 1;
      std::vector<float> waits;
      const GolferRecord record = MakeGolfer("P" + std::to_string(n - 1), "LAST", "FIRST", n);
      const auto start = Clock::now();
      while (Since(start) < 3) {
        const auto asked = Clock::now();
        locks.TakeAppend(adds ? LockKind::kExclusive : LockKind::kShared);
        locks.Read();  // the follow of the golfer file
        if (adds) n = static_cast<int>(golfers->Count()) + 1;
        locks.CountSave();  // before the write, as the programs count
        golfers->LockRecords(n, 1, LockKind::kExclusive);
        if (!adds) waits.push_back(static_cast<float>(Since(asked) * 1e6));
        WriteGolferRecord(*golfers, n, record);
        golfers->Sync();
        golfers->UnlockRecords(n, 1);
        locks.ReleaseAppend();
      }
      const auto bytes = static_cast<ssize_t>(waits.size() * sizeof(float));
      (void)!::write(out[1], waits.data(), static_cast<std::size_t>(bytes));
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  ::close(out[1]);
  std::vector<float> all;
  float buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
    all.insert(all.end(), buf, buf + n / static_cast<ssize_t>(sizeof(float)));
  }
  ::close(out[0]);
  for (pid_t pid : pids) ::waitpid(pid, nullptr, 0);
  std::sort(all.begin(), all.end());
  auto at = [&](double q) {
    return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))];
  };
  std::printf(
      "  %d process%s%s: %7.0f saves/s, lock wait p50 %6.0f us, p99 %7.0f us, "
      "max %7.0f us\n",
      processes, processes == 1 ? "  " : "es", adder ? " (one of them adding)" : "",
      static_cast<double>(all.size()) / 3.0, at(0.5), at(0.99), all.empty() ? 0.0 : all.back());
}

// The processor time and wake-ups of `session`'s program over `seconds` of its waiting.
void PrintWaitCost(const char* what, PtySession& session, double seconds) {
  const bench::ProcessStats before = bench::ReadProcessStats(session.Pid());
  const auto start = Clock::now();
  session.Drain(seconds);
  const bench::ProcessStats after = bench::ReadProcessStats(session.Pid());
  const double took = Since(start);
  const double cpu = (after.cpuNanos - before.cpuNanos) / 1e9;
  std::printf("  %s: %.4f %% of a processor (%.1f ms in %.1f s), %.1f wake-ups/s, %d thread%s\n",
              what, 100 * cpu / took, cpu * 1000, took,
              static_cast<double>(after.wakeups - before.wakeups) / took, after.threads,
              after.threads == 1 ? "" : "s");
}

// 3. A program that waits: the share of a processor it takes over 10 seconds.
void WaitingCpu() {
  TempDir dir;
  MakeClub(dir, 8);
  {
    PosixFileSystem files(dir.Path());
    ClubLocks other(files);
    if (!other.TryStartWholeFile()) return;
    PtySession kiosk(kProgramDir + "/PELWIN", dir.Path());
    if (!kiosk.WaitForText("W A I T I N G")) {
      std::printf("PELWIN shows no waiting screen\n");
      return;
    }
    PrintWaitCost("PELWIN waiting at its start for a whole-file operation", kiosk, 10);
    other.EndWholeFile();
  }
  {
    PosixFileSystem files(dir.Path());
    ClubLocks other(files);
    PtySession office(kProgramDir + "/MARDEK", dir.Path());
    if (!office.WaitForRow(2, "M A I N   M E N U")) return;
    if (!other.TryEnterOperation()) return;
    office.Type("cd");
    office.WaitForRow(10, "This procedure searches");
    office.Type("d");
    if (!office.WaitForText("W A I T I N G")) {
      std::printf("MARDEK's purge shows no waiting screen\n");
      return;
    }
    PrintWaitCost("MARDEK's purge waiting for another program's operation", office, 10);
    other.LeaveOperation();
  }
}

}  // namespace
}  // namespace bravello::test

// With an argument (saves, locks or waiting), only that part.
int main(int argc, char** argv) {
  using namespace bravello::test;
  const std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "saves") {
    std::printf("Score saves a second, real PELWINs in pseudo-terminals, each its own golfer:\n");
    for (int n : {1, 2, 4, 8}) ScoreSaves(n);
  }
  if (only.empty() || only == "locks") {
    std::printf("The locks of a save, processes saving at once for 3 s:\n");
    for (int n : {1, 2, 4, 8}) LockWaits(n, false);
    for (int n : {2, 4, 8}) LockWaits(n, true);
  }
  if (only.empty() || only == "waiting") {
    std::printf("A program that waits:\n");
    WaitingCpu();
  }
  return 0;
}
