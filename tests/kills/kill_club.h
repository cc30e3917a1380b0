// The club every run of the kill campaign starts from, its files as bytes, and the check that
// a club directory is sound.
#pragma once

#include <string>
#include <vector>

#include "data/golfer_record.h"
#include "harness/headless_machine.h"

namespace bravello::test {

// Six golfers in file order (not password order), two of them marked, one with all twenty
// slots filled.
std::vector<GolferRecord> KillClubGolfers();
// The records removed by an earlier purge, already in ITEM.099.
std::vector<GolferRecord> KillClubRemoved();
// A larger club, whose purge takes long enough to be cut off inside its commit: 300 golfers
// out of password order, every third marked, and 4000 records removed by earlier purges.
std::vector<GolferRecord> LargeClubGolfers();
std::vector<GolferRecord> LargeClubRemoved();
// The settings, the golfer file and the removed-records file of a club.
void WriteKillClub(const TempDir& dir, const std::vector<GolferRecord>& golfers,
                   const std::vector<GolferRecord>& removed);

// The bytes of a file holding these records.
std::string RecordBytes(const std::vector<GolferRecord>& records);
// The file's records, decoded, and the first difference from the expected ones as text
// ("" when the bytes are equal).
std::string RecordDifference(const std::string& bytes, const std::vector<GolferRecord>& expected);

// The problems `bravello check` reports for the club directory (none when it is clean).
std::vector<std::string> CheckClubDirectory(const std::string& dir);
// The leftovers of an interrupted purge, "" when there are none.
std::string PurgeLeftovers(const std::string& dir);

}  // namespace bravello::test
