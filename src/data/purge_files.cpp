/*
 * Puts a purge's finished work files in place and, after an interruption, works out from the files
 * that exist whether to finish or undo it. The presence of the three golfer files is the only
 * record of progress: ReadPurgeState turns it into a state, and the description, the plan and the
 * recovery each switch on that. A purge writes its work files first and then calls CommitPurge,
 * which itself turns to the recovery when a later step fails. PlannedPurgeRecovery must be kept in
 * step with RecoverInterruptedPurge, since it foretells what that will do.
 */
#include "data/purge_files.h"

#include <algorithm>

#include "data/golfer_file.h"

namespace bravello {

namespace {

constexpr std::string_view kGolfers = kGolferFileName;
constexpr std::string_view kOld = kOldGolferFileName;
constexpr std::string_view kWork = kPurgeWorkFileName;
constexpr std::string_view kRemoved = kRemovedFileName;
constexpr std::string_view kNewRemoved = kNewRemovedFileName;

bool IsEmptyFile(FileSystem& files, std::string_view name) {
  return files.Open(name, OpenMode::kReadOnly)->Length() == 0;
}

// The directory is flushed after the step, so a rename or removal is on disk before the next one
// starts. If the step throws, the flush is skipped and the error goes on to the caller.
void Durably(FileSystem& files, auto&& step) {
  step();
  files.SyncDirectory();
}

// The removed-records file goes the way of the golfer file: into place when the purge is
// completed, away when it is rolled back.
void CompleteRemovedFile(FileSystem& files) {
  // The test lets this be repeated: a recovery cut off after the replacement finds no new file and
  // goes on. It also covers a purge that removed nobody and so wrote none.
  if (files.Exists(kNewRemoved)) Durably(files, [&] { files.Replace(kNewRemoved, kRemoved); });
}

void DropNewRemovedFile(FileSystem& files) {
  if (files.Exists(kNewRemoved)) Durably(files, [&] { files.Remove(kNewRemoved); });
}

}  // namespace

PurgeState ReadPurgeState(FileSystem& files) {
  bool golfers = files.Exists(kGolfers);
  bool old = files.Exists(kOld);
  bool work = files.Exists(kWork);
  // The test for all three files must come first, as each pair below would match them too. The
  // single files come last for the same reason.
  if (golfers && old && work) return PurgeState::kAmbiguous;
  if (golfers && old) return PurgeState::kNotCleanedUp;
  if (golfers && work) return PurgeState::kNotCommitted;
  if (old && work) return PurgeState::kBetweenRenames;
  if (old) return PurgeState::kWorkFileLost;
  if (work) return PurgeState::kWorkFileOnly;
  // Also the answer when none of the three files exists.
  return PurgeState::kClean;
}

std::optional<std::string> DescribePurgeLeftovers(FileSystem& files) {
  switch (ReadPurgeState(files)) {
    case PurgeState::kClean:
      // The state looks at the golfer files only, so a leftover ITEM.099.new has to be asked for
      // separately.
      if (files.Exists(kNewRemoved))
        return "ITEM.099.new left by a purge cut off before its renames";
      return std::nullopt;
    case PurgeState::kNotCommitted:
      return "ITEM.010 left by a purge cut off before its renames (ITEM.001 is whole)";
    case PurgeState::kBetweenRenames:
      return "ITEM.001 missing, ITEM.050 and ITEM.010 left by a purge cut off between its renames";
    case PurgeState::kNotCleanedUp: return "ITEM.050 left by a purge cut off after its renames";
    case PurgeState::kWorkFileLost:
      return "ITEM.001 missing, ITEM.050 left by an interrupted purge";
    case PurgeState::kWorkFileOnly:
      return "ITEM.001 missing, ITEM.010 left by an interrupted purge";
    case PurgeState::kAmbiguous:
      return "ITEM.050 and ITEM.010 left beside ITEM.001 by an interrupted purge";
  }
  return std::nullopt;
}

void WriteNewRemovedFile(FileSystem& files, RecordFile& removedFile,
                         const std::vector<GolferRecord>& removed) {
  // With no new file written, the commit leaves ITEM.099 as it is.
  if (removed.empty()) return;
  auto out = CreateGolferReplacement(files, kNewRemoved, kRemoved);
  std::vector<std::uint8_t> block(static_cast<std::size_t>(kGolferBlockRecords) *
                                  kGolferRecordSize);
  // The next record to write in the new file. It advances by what was actually read, so after 10
  // old records it is 11 and the first removed golfer goes there.
  std::int64_t n = 1;
  const std::int64_t count = removedFile.Count();
  for (std::int64_t first = 1; first <= count; first += kGolferBlockRecords) {
    const std::int64_t got =
        removedFile.ReadBlock(first, std::min(kGolferBlockRecords, count - first + 1), block);
    out->WriteBlock(n, got,
                    std::span<const std::uint8_t>(block).first(static_cast<std::size_t>(got) *
                                                               kGolferRecordSize));
    n += got;
  }
  RecordAppender added(*out, n, static_cast<std::size_t>(kGolferBlockRecords));
  for (const GolferRecord& r : removed) added.Append(EncodeGolfer(r));
  // Flush comes before Sync, so that records the appender still holds are in the file when it is
  // forced to disk.
  added.Flush();
  out->Sync();
}

// If this is cut off between the two removals, ITEM.010 still marks the purge as not committed and
// the next recovery finishes the work.
void DropPurgeWorkFiles(FileSystem& files) {
  DropNewRemovedFile(files);
  if (files.Exists(kWork)) Durably(files, [&] { files.Remove(kWork); });
}

PurgeRecovery PlannedPurgeRecovery(FileSystem& files) {
  switch (ReadPurgeState(files)) {
    case PurgeState::kClean:
      return files.Exists(kNewRemoved) ? PurgeRecovery::kRollBack : PurgeRecovery::kNothing;
    case PurgeState::kNotCommitted:
    case PurgeState::kWorkFileLost: return PurgeRecovery::kRollBack;
    case PurgeState::kAmbiguous:
      // The length decides only here: an empty ITEM.001 holds no golfer that completing the purge
      // could lose.
      return IsEmptyFile(files, kGolfers) ? PurgeRecovery::kComplete : PurgeRecovery::kRollBack;
    case PurgeState::kBetweenRenames:
    case PurgeState::kNotCleanedUp:
    case PurgeState::kWorkFileOnly: return PurgeRecovery::kComplete;
  }
  return PurgeRecovery::kNothing;
}

void RecoverInterruptedPurge(FileSystem& files) {
  switch (ReadPurgeState(files)) {
    case PurgeState::kClean: DropNewRemovedFile(files); return;
    case PurgeState::kNotCommitted: DropPurgeWorkFiles(files); return;
    case PurgeState::kAmbiguous:
      if (IsEmptyFile(files, kGolfers)) {
        // With the empty file gone, ITEM.050 and ITEM.010 remain, which reads as kBetweenRenames;
        // the call below therefore goes one level deep.
        Durably(files, [&] { files.Remove(kGolfers); });
        RecoverInterruptedPurge(files);
      } else {
        DropPurgeWorkFiles(files);
      }
      return;
    case PurgeState::kBetweenRenames:
      // ITEM.099.new must be in place before ITEM.050 is removed. After that removal ITEM.001
      // stands alone, the state reads as clean, and a later recovery would drop the removed
      // golfers' file. A cut after the golfer rename leaves kNotCleanedUp, which finishes the
      // rest.
      CompleteRemovedFile(files);
      Durably(files, [&] { files.Rename(kWork, kGolfers); });
      Durably(files, [&] { files.Remove(kOld); });
      return;
    case PurgeState::kNotCleanedUp:
      CompleteRemovedFile(files);
      Durably(files, [&] { files.Remove(kOld); });
      return;
    case PurgeState::kWorkFileLost:
      DropNewRemovedFile(files);
      Durably(files, [&] { files.Rename(kOld, kGolfers); });
      return;
    case PurgeState::kWorkFileOnly:
      // Here the order is vital too: once ITEM.010 is renamed the state is clean, and an
      // ITEM.099.new still waiting would be dropped instead of completed.
      CompleteRemovedFile(files);
      Durably(files, [&] { files.Rename(kWork, kGolfers); });
      return;
  }
}

void CommitPurge(FileSystem& files) {
  // The work files' directory entries are durable before the old golfer file moves aside: from
  // the first rename on, ITEM.050 beside ITEM.010 always means complete work files.
  files.SyncDirectory();
  // Stands outside the try: when this first rename fails there is nothing to complete, and the
  // error goes straight to the caller.
  files.Rename(kGolfers, kOld);
  try {
    CompleteRemovedFile(files);
    Durably(files, [&] { files.Rename(kWork, kGolfers); });
    Durably(files, [&] { files.Remove(kOld); });
  } catch (...) {
    try {
      // The recovery judges by the files it finds, so it need not know which step failed.
      RecoverInterruptedPurge(files);
    } catch (...) {
      // The start of the next main loop or of the next program tries again.
    }
    // Passes on the error of the failed step, not one from the recovery, and does so even when the
    // recovery has completed the purge.
    throw;
  }
}

}  // namespace bravello
