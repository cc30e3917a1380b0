// The password index over the golfer file: (record number, stored password) pairs in
// ascending password order, held in Module::index (position p at index[p - 1]) with
// Module::recordCount entries in use.
#pragma once

#include <string>
#include <string_view>

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// Closes and reopens ITEM.001 (created empty when missing), sets recordCount from its length
// (a partial tail record is ignored), fills the index from every record and sorts it. The
// record buffer ends holding the last record of the file. With the progress flag set (the
// manager's purge) the two progress boxes are shown with a 1-second pause between; the flag is
// always cleared at the end.
// A golfer file of more than kMaxGolfers records is refused with RunTimeError 63: the index
// and recordCount are left empty and nothing else is read, so no operation can touch the file
// (see golfer_file.h). File errors are RunTimeErrors for the error trap.
void BuildIndex(Module& m);

// Sorts entries 1 to recordCount by their 8-byte stored keys, byte by byte.
void SortIndex(Module& m);

// Binary search for the plain (typed, upper-case) password. Found: reads the golfer's record
// into `buffer`, sets foundPosition and returns true. Not found: false, with `buffer` and
// foundPosition untouched.
bool LookUpPassword(Module& m, std::string_view plainUpper, GolferRecord& buffer);

// The index position (1..recordCount) the search ends on for the plain password, or 0 when
// it is not in the index. Reads nothing and changes nothing.
int FindPassword(const Module& m, std::string_view plainUpper);

// True when a golfer holds the plain password; disturbs neither the record buffer nor the
// found position.
bool PasswordInUse(const Module& m, std::string_view plainUpper);

// The plain password of the entry at index position 1..recordCount (walking in order: look it
// up to read the record and make the position the found position).
std::string PasswordAt(const Module& m, int position);

}  // namespace bravello
