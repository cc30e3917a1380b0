// The purge's file sequence: the work file ITEM.010 takes the place of the golfer file ITEM.001,
// which is ITEM.050 for a moment and is then deleted, and the new removed-records file
// ITEM.099.new takes the place of ITEM.099. The sequence is arranged so that a crash or power
// cut at any point leaves files from which the whole purge can be completed or rolled back (the
// golfer file and the removed-records file always go together), and every program of the suite
// does that before it reads the golfer file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/club_files.h"
#include "data/golfer_record.h"
#include "data/record_file.h"
#include "platform/filesystem.h"

namespace bravello {

// What the files of the club directory say about the last purge (ITEM.099.new goes with the
// work file: it is put in place when the purge is completed and dropped when it is rolled back).
enum class PurgeState {
  kClean,           // ITEM.001 alone
  kNotCommitted,    // ITEM.001 and ITEM.010: cut off before the renames; ITEM.001 holds
                    // every golfer, ITEM.010 is a work file to drop
  kBetweenRenames,  // ITEM.050 and ITEM.010, no ITEM.001: the work file is complete and goes
                    // into place
  kNotCleanedUp,    // ITEM.001 and ITEM.050: the new file is in place; the old one goes
  kWorkFileLost,    // ITEM.050 alone: the old golfer file goes back into place
  kWorkFileOnly,    // ITEM.010 alone: it holds the golfers there are; it goes into place
  kAmbiguous,       // ITEM.001, ITEM.050 and ITEM.010 (see RecoverInterruptedPurge)
};

PurgeState ReadPurgeState(FileSystem& files);

// A one-line account of the leftovers for `bravello check`, or nothing when the state is clean.
std::optional<std::string> DescribePurgeLeftovers(FileSystem& files);

// What RecoverInterruptedPurge will do with the files as they are: nothing, complete the purge
// (its golfer file goes into place and the removed golfers into ITEM.099) or roll it back (the
// golfer file stays as it was before the purge; in the ambiguous state ITEM.050 stays too).
enum class PurgeRecovery { kNothing, kComplete, kRollBack };
PurgeRecovery PlannedPurgeRecovery(FileSystem& files);

// Writes ITEM.099.new: the whole records of `removedFile` (ITEM.099) followed by `removed`,
// flushed and closed. Nothing is written when `removed` is empty.
void WriteNewRemovedFile(FileSystem& files, RecordFile& removedFile,
                         const std::vector<GolferRecord>& removed);

// Drops the work files of a purge abandoned before its commit (ITEM.001 holds every golfer).
void DropPurgeWorkFiles(FileSystem& files);

// Completes or rolls back an interrupted purge, each step durable before the next, so that a
// recovery cut off in turn is completed by the next one. In the ambiguous state an empty
// ITEM.001 (one that a program created after a crash between the renames) is dropped and the
// purge is completed; a non-empty one is kept, the work file dropped and ITEM.050 left for the
// administrator (the next purge then stops with error 58 before it changes anything).
// File errors are RunTimeErrors.
void RecoverInterruptedPurge(FileSystem& files);

// The commit of a purge, once ITEM.010 holds every record that stays and ITEM.099.new (when the
// purge removes any) the removed-records file to be, both flushed and closed, and ITEM.001
// closed: ITEM.001 becomes ITEM.050 (from here on the purge is completed, never rolled back),
// ITEM.099.new replaces ITEM.099, ITEM.010 becomes ITEM.001, ITEM.050 is deleted, with the
// directory flushed between the steps. When a step after the first rename fails, the purge is
// completed or rolled back at once as far as the file system lets it, and the error is passed on.
void CommitPurge(FileSystem& files);

}  // namespace bravello
