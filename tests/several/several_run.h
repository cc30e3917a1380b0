// One run of the campaign of several terminals: a club, 2 to 8 real programs in pseudo-terminals
// doing random operations at once for a while, random SIGKILLs among them and perhaps an import;
// then the club's files are checked against the operations confirmed on the screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "several_terminal.h"

namespace bravello::test {

struct SeveralPlan {
  int index = 0;
  std::uint64_t seed = 0;
  int programs = 2;     // 2 to 8 terminals
  int managers = 1;     // of them MARDEK, the others PELWIN
  double seconds = 12;  // new operations start until then
  // When a random program is sent SIGKILL; an aimed one waits for a program that is saving a
  // change and kills it within a few milliseconds of its last key.
  struct Kill {
    double at = 0;
    bool aimed = false;
  };
  std::vector<Kill> kills;
  double importAt = -1;  // when bravello imports two golfers (-1: no import)
};

struct SeveralResult {
  int index = 0;
  int programs = 0;
  TerminalFigures figures;  // of every terminal of the run
  std::vector<int> byKind;  // confirmed operations by OpKind
  std::vector<std::string> problems;
};

SeveralPlan PlanSeveral(std::uint64_t seed, int index, double seconds);
SeveralResult RunSeveral(const SeveralPlan& plan);

// The results as one line each, and back, for the worker processes.
std::string Encode(const SeveralResult& r);
SeveralResult Decode(const std::string& line);

// A table of the figures of the runs.
std::string SeveralSummary(const std::vector<SeveralResult>& results);

}  // namespace bravello::test
