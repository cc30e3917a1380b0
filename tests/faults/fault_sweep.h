// Runs a program of the suite over a small club with one file operation failing, and takes
// what the run showed and left: the error screen, how the program went on, the club's files.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "harness/file_faults.h"
#include "harness/scenario.h"

namespace bravello::test {

// Every file of the club directory by name (the programs' stand-ins and the lock file left out).
using ClubFiles = std::map<std::string, std::string>;
ClubFiles Snapshot(const TempDir& dir);

// One thing a user does, as the keys from the program's start to its end.
struct Scenario {
  std::string name;
  const Profile* program;
  std::vector<KeyEvent> keys;
};

inline void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// The keys of a text, with each character's key.
std::vector<KeyEvent> Keys(std::string_view text);
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b);

struct RunResult {
  ClubFiles files;
  int operations = 0;                // file operations of the whole run
  std::string failed;                // the operation that failed ("" none)
  std::string errorLine;             // row 10 of the error screen ("" none shown)
  std::string afterError;            // row 2 once a key ended the error screen
  std::string messageLine;           // row 18 of a message box the fault brought up
  std::vector<std::string> started;  // programs started
  bool scriptDone = false;           // every key was used and the program ended by itself
  std::string screen;                // the last screen, for failure messages
  std::vector<std::string> log;      // every file operation, described
};

// Runs the scenario over a new club with the fault (at 0: none).
RunResult RunWithFault(const Scenario& scenario, const Fault& fault);

// True when the fault struck the journal, whose failures stop nothing.
inline bool InJournal(const RunResult& r) { return r.failed.find("ITEM.005") != std::string::npos; }

// Both modules' main menus have this title.
inline constexpr std::string_view kMainMenuTitle = "M A I N   M E N U";

}  // namespace bravello::test
