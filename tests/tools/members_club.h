// The club of NUBRIK's member-list fixtures: four golfers in file order, two of one family,
// one marked for deletion, one whose name holds an apostrophe.
#pragma once

#include <vector>

#include "harness/club.h"

namespace bravello::test {

inline std::vector<GolferRecord> MembersClub() {
  GolferRecord arnold = MakeGolfer("ACE", "PALMER", "ARNOLD", 7);
  arnold.handicap = 7.68f;
  arnold.totalScores = 12;
  GolferRecord jack = MakeGolfer("BEAR", "NICKLAUS", "JACK", 3);
  jack.handicap = 3.2f;
  jack.totalScores = 20;
  jack.deleteMark = '*';
  GolferRecord sean = MakeGolfer("IRISH", "O'BRIEN", "SEAN", 12);
  sean.handicap = 15;
  sean.totalScores = 4;
  sean.startDate.Set("03-02-2025");
  GolferRecord anne = MakeGolfer("ANNE1", "PALMER", "ANNE", 2);
  anne.handicap = 22.4f;
  anne.totalScores = 1;
  return {arnold, jack, sean, anne};
}

}  // namespace bravello::test
