// The printout of one golfer, typed from the printout's two tables (not made by the code under
// test): Arnold Palmer, password ACE, card 7, handicap 7.68, no scores.
#pragma once

#include <string>
#include <vector>

#include "data/golfer_record.h"
#include "harness/club.h"

namespace bravello::test {

inline const std::string kEliteSetUp = "\x1b@\x1bM\r\n";
inline const std::string kCondensedSetUp = "\x1b@\x1b\x0f\r\n";

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

inline GolferRecord Palmer() {
  GolferRecord r = MakeGolfer("ACE", "Palmer", "Arnold", 7);
  r.handicap = 7.68F;
  return r;
}

// Lines 1 to 9, printed on `date` (mm-dd-yyyy).
inline std::vector<std::string> PalmerHeadLines(const std::string& date) {
  const std::string dash(70, '-');
  const std::string equals(70, '=');
  return {
      "",
      "",
      "   " + dash,
      "   " + equals,
      "    Password    : ACE                   Last Name       : Palmer            ",
      "    Start Date  : 01-15-2026            First Name      : Arnold      ",
      "    Card Number :  7                    Current Handicap:  7.68",
      "    Total Scores: 0                     Current Date    : " + date,
      "   " + dash,
  };
}

// Lines 10 to 20 of a record with no scores.
inline const std::vector<std::string>& EmptySlotLines() {
  static const std::vector<std::string> lines = {
      "   Score  1: 0   Course Rating:  0.0    Score 11: 0   Course Rating:  0.0",
      "   Score  2: 0   Course Rating:  0.0    Score 12: 0   Course Rating:  0.0",
      "   Score  3: 0   Course Rating:  0.0    Score 13: 0   Course Rating:  0.0",
      "   Score  4: 0   Course Rating:  0.0    Score 14: 0   Course Rating:  0.0",
      "   Score  5: 0   Course Rating:  0.0    Score 15: 0   Course Rating:  0.0",
      "   Score  6: 0   Course Rating:  0.0    Score 16: 0   Course Rating:  0.0",
      "   Score  7: 0   Course Rating:  0.0    Score 17: 0   Course Rating:  0.0",
      "   Score  8: 0   Course Rating:  0.0    Score 18: 0   Course Rating:  0.0",
      "   Score  9: 0   Course Rating:  0.0    Score 19: 0   Course Rating:  0.0",
      "   Score 10: 0   Course Rating:  0.0    Score 20: 0   Course Rating:  0.0",
      "   " + std::string(70, '='),
  };
  return lines;
}

// The golf list in elite print (key E), printed on `date`.
inline std::string PalmerGolfListElite(const std::string& date) {
  std::vector<std::string> all = PalmerHeadLines(date);
  all.insert(all.end(), EmptySlotLines().begin(), EmptySlotLines().end());
  return kEliteSetUp + Lines(all);
}

}  // namespace bravello::test
