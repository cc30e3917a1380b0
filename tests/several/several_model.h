// The club as the confirmed operations of a campaign of several terminals leave it: what each
// operation does to the golfer file and the removed-records file, and whether some order of them
// that their times allow gives the files a run left.
#pragma once

#include <string>
#include <vector>

#include "data/golfer_record.h"

namespace bravello::test {

struct ClubState {
  std::vector<GolferRecord> golfers;  // ITEM.001, in file order
  std::vector<GolferRecord> removed;  // ITEM.099
};

enum class OpKind { kAdd, kScore, kRename, kCorrect, kMark, kUnmark, kPurge, kImport };
const char* OpKindName(OpKind kind);

struct Op {
  OpKind kind = OpKind::kAdd;
  int terminal = -1;     // the program's slot (-1: bravello)
  std::string password;  // the golfer it works on (an add's new one)
  std::string last;      // a new last name, an add's last name
  std::string first;     // an add's first name
  int score = 0;         // a round's or a correction's score
  float rating = 0;      // a round's course rating
  int card = 0;          // the card number an add showed
  std::string date;      // an add's start date
  std::vector<GolferRecord> imported;
  // The change lands on the disk after `keyAt` (its last key was sent, or its command started)
  // and before `seenAt` (its confirmation was seen, the command ended, or its program was
  // killed), in seconds from the start of the run.
  double keyAt = 0;
  double seenAt = 0;
  bool confirmed = true;  // false: in doubt, it may or may not have been done
};

// The operation done to the club; false when it cannot be (its golfer is not there).
bool Apply(ClubState& club, const Op& op);

// True when some order of the operations, each confirmed one once and each one in doubt at
// most once, one before another wherever it was seen done before the other's last key, takes
// `start` to `end` exactly. Otherwise `why` says how the nearest order differs.
bool Explains(const ClubState& start, const std::vector<Op>& ops, const ClubState& end,
              std::string& why);

}  // namespace bravello::test
