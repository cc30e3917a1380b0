// The operations the kill campaign cuts short: how a user drives each through the real
// program's screens, and the club's golfer file and removed-records file once it has run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/golfer_record.h"
#include "harness/headless_machine.h"

namespace bravello::test {

enum class Operation { kAdd, kChange, kCorrection, kMark, kPurge };
const char* OperationName(Operation op);

// What the screen must show before the next keys: each text on its row (0: on any row), or,
// with `shown` false, not there.
struct ScreenHolds {
  int row = 0;
  std::string text;
  bool shown = true;
};

// One step of a user's script: wait until the screen holds every condition, then type.
struct ScriptStep {
  std::vector<ScreenHolds> wait;
  std::string keys;
};

// The club's files after the operation has run to its end.
struct ClubAfter {
  std::vector<GolferRecord> golfers;
  std::vector<GolferRecord> removed;
};

struct Variant {
  Operation op;
  std::string program;  // "MARDEK" or "PELWIN"
  std::string name;     // what it does, for the report
  // From the main menu to the screen where the operation is done (the last step has no keys).
  std::vector<ScriptStep> script;
  // Changes the club's records as the operation does; `today` is the date as mm-dd-yyyy.
  std::function<void(ClubAfter&, const std::string& today)> apply;
  bool largeClub = false;  // runs over the large club instead of the kill club
};

// Every variant: adds and changes in both programs, corrections, marks and purges in MARDEK.
const std::vector<Variant>& Variants();

// The variant's club as it is before the operation, and once the variant has run over it.
ClubAfter Before(const Variant& v);
ClubAfter After(const Variant& v, const std::string& today);
void WriteBefore(const TempDir& dir, const Variant& v);

}  // namespace bravello::test
