// Putting a golfer that a purge removed back into the golfer file.
#pragma once

#include <cstdint>

#include "data/golfer_record.h"
#include "platform/filesystem.h"

namespace bravello {

// Record `n` of ITEM.099, its mark taken off, goes to the end of ITEM.001 (after its whole
// records) and out of ITEM.099, through the purge's work files ITEM.010 and ITEM.099.new and
// the purge's commit (data/purge_files.h): a crash at any point leaves both files as before or
// as after, and the next start of a module completes or rolls it back as it does a purge. For a
// directory without purge leftovers, held by the caller. Returns the record as reinstated.
// RunTimeError 63 for a record number ITEM.099 does not hold; file errors are RunTimeErrors,
// with the files as before (or as after, once the commit's first rename is done).
GolferRecord ReinstateRemovedGolfer(FileSystem& files, std::int64_t n);

}  // namespace bravello
