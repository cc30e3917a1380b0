// One run of the kill campaign: a real program in a pseudo-terminal is driven through an
// operation and sent a signal at a chosen moment; then the terminal, the club's files and a
// fresh start of a program are checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kill_operations.h"

namespace bravello::test {

// Where in the operation the signal is aimed.
enum class Aim { kAnyMoment, kFirstWrite, kLastWrite, kLastWriteClosely };
const char* AimName(Aim aim);

// An uninterrupted run of a variant: how long its script takes and when it changes the club's
// files (seconds from the start of the script).
struct Timing {
  double seconds = 0;
  std::vector<double> writes;
  std::vector<std::string> journal;   // the journal's lines it wrote, from the event column on
  std::vector<std::string> problems;  // the run did not end in the club's state after it
};

struct RunPlan {
  int index = 0;
  std::size_t variant = 0;
  int signo = 0;
  bool hangUp = false;  // SIGHUP by closing the terminal instead of kill(2)
  Aim aim = Aim::kAnyMoment;
  double killAt = 0;            // seconds from the start of the script
  bool modernTerminal = false;  // the terminal answers the keyboard enhancement's query
  std::string restartWith;      // the program started afterwards
  // When a purge left files behind: the first start afterwards is itself killed this many
  // seconds after it was started (negative: it is not), and another start completes the work.
  double restartKillAt = -1;
  std::vector<std::string> journal;  // the lines an uninterrupted run writes (Timing::journal)
};

struct RunResult {
  int index = 0;
  std::string outcome;         // "before" or "after": the golfer file's state
  std::string screen;          // the screen title when the signal was sent
  int stepsDone = 0;           // steps of the script whose keys were all sent
  std::string leftovers;       // what a purge left before the next start
  bool restartKilled = false;  // the first start afterwards was killed as well
  int journalLines = 0;        // lines of the operation found in the journal
  std::vector<std::string> problems;
};

// The date as the programs write it (mm-dd-yyyy).
std::string Today();

Timing TimeVariant(std::size_t variant);
RunResult ExecuteRun(const RunPlan& plan);

// Narrows a campaign to one operation or one signal (empty: any).
struct PlanFilter {
  std::string operation;  // "add", "change", "correction", "mark", "purge"
  int signo = 0;
};

// The plan of run `index` of the campaign of `seed`: it depends on nothing else.
RunPlan PlanRun(std::uint64_t seed, int index, const std::vector<Timing>& timings,
                const PlanFilter& filter = {});

std::string SignalName(int signo);

}  // namespace bravello::test
