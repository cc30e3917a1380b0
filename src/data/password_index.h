// The password index over the golfer file: (record number, stored password) pairs in
// ascending password order, position p at entries[p - 1]. How a program keeps and shows its
// index is frame/golfers.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/golfer_record.h"
#include "data/index_types.h"
#include "data/record_file.h"

namespace bravello {

// Entries 1..count from the first `count` records of the golfer file, in file order (a record
// past the end reads as zero bytes), and its record `count` decoded into `last`: the same end
// state as reading every record into one buffer in turn, at the cost of a few block reads.
void ReadIndexEntries(RecordFile& golferFile, int count, std::vector<IndexEntry>& entries,
                      GolferRecord& last);

// Sorts the entries by their 8-byte stored keys, byte by byte.
void SortIndexEntries(std::span<IndexEntry> entries);

// Binary search of sorted entries for the plain (typed, upper-case) password: the position
// (1..entries.size()) the search ends on, or 0 when it is not there.
int FindPasswordIn(std::span<const IndexEntry> entries, std::string_view plainUpper);

}  // namespace bravello
