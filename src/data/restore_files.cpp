/*
 * Replaces a club's state files with a backup's in two phases, with the files present in the
 * directory as the only record of progress. RestoreClubFiles stages copies, then writes the plan,
 * and Complete carries the plan out. ReadRestoreState derives the phase from which files exist,
 * and RecoverInterruptedRestore uses it to drop or finish what was left. The directory syncs
 * between the steps keep that reading true after a crash, so their order matters.
 */
#include "data/restore_files.h"

#include <algorithm>
#include <span>

#include "data/club_files.h"

namespace bravello {

namespace {

std::string Staged(std::string_view name) {
  return std::string(name) + std::string(kRestoredSuffix);
}

// WriteAtomically's new file of the plan, before its rename.
std::string PlanWorkFile() { return std::string(kRestorePlanFileName) + ".new"; }

bool IsStateFile(std::string_view name) {
  return std::find(kClubStateFiles.begin(), kClubStateFiles.end(), name) != kClubStateFiles.end();
}

// The plan's lines: "put NAME" and "remove NAME", for the state files only.
RestoredFiles ReadPlan(FileSystem& club) {
  // A line that is neither form, or that names something other than a state file, is skipped, so a
  // plan cannot move or remove other files.
  RestoredFiles plan;
  std::string text = club.ReadAll(kRestorePlanFileName);
  std::string_view rest = text;
  while (!rest.empty()) {
    std::string_view line = rest.substr(0, rest.find('\n'));
    // Takes the line and its newline; min covers a last line without one, where size + 1 would go
    // past the end.
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    if (line.starts_with("put ") && IsStateFile(line.substr(4))) {
      plan.put.emplace_back(line.substr(4));
    } else if (line.starts_with("remove ") && IsStateFile(line.substr(7))) {
      plan.removed.emplace_back(line.substr(7));
    }
  }
  return plan;
}

// Leaves the plan itself alone. If this is cut off, the files that remain still read as kStaged,
// so it can simply run again.
void DropStaged(FileSystem& club) {
  bool dropped = false;
  for (std::string_view name : kClubStateFiles) {
    if (club.Exists(Staged(name))) {
      club.Remove(Staged(name));
      dropped = true;
    }
  }
  if (club.Exists(PlanWorkFile())) {
    club.Remove(PlanWorkFile());
    dropped = true;
  }
  if (dropped) club.SyncDirectory();
}

// The committed plan carried out: every step may have been done before (a restore cut off
// while it moved the files).
void Complete(FileSystem& club) {
  const RestoredFiles plan = ReadPlan(club);
  for (const std::string& name : plan.put) {
    // A missing staged file means an earlier run has already moved it into place.
    if (club.Exists(Staged(name))) club.Replace(Staged(name), name);
  }
  club.SyncDirectory();
  for (const std::string& name : plan.removed) {
    if (club.Exists(name)) club.Remove(name);
  }
  club.SyncDirectory();
  // The plan goes last, once the moves and removals are synced. Were it gone earlier, a crash
  // would make the rest look uncommitted, and recovery would drop staged files still needed,
  // leaving a mix of old and new.
  club.Remove(kRestorePlanFileName);
  club.SyncDirectory();
  DropStaged(club);  // any staged file the plan did not name
}

// The backup's file as a staged file beside the one it replaces, written in large blocks.
void Stage(FileSystem& backup, FileSystem& club, std::string_view name) {
  constexpr std::size_t kBlock = 1 << 20;
  const std::string bytes = backup.ReadAll(name);
  std::unique_ptr<FileHandle> out = club.CreateReplacement(Staged(name), name);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // A file of 2.5 MiB goes out as writes of 1, 1 and 0.5 MiB; an empty one is created with no
  // write at all.
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    out->WriteAt(at, std::span(data + at, std::min(kBlock, bytes.size() - at)));
  }
  // The contents must be on disk before a plan can name this file.
  out->Sync();
}

}  // namespace

RestoreState ReadRestoreState(FileSystem& club) {
  // The plan is tested first because staged files also exist while a committed restore is being
  // carried out.
  if (club.Exists(kRestorePlanFileName)) return RestoreState::kCommitted;
  if (club.Exists(PlanWorkFile())) return RestoreState::kStaged;
  for (std::string_view name : kClubStateFiles) {
    if (club.Exists(Staged(name))) return RestoreState::kStaged;
  }
  return RestoreState::kClean;
}

std::optional<std::string> DescribeRestoreLeftovers(FileSystem& club) {
  switch (ReadRestoreState(club)) {
    case RestoreState::kClean: return std::nullopt;
    case RestoreState::kStaged:
      return "the files of a restore cut off before it put them in place (the old files are "
             "whole)";
    case RestoreState::kCommitted:
      return "ITEM.restore: a restore cut off while it put the backup's files in place";
  }
  return std::nullopt;
}

std::optional<RestoredFiles> RestoreClubFiles(FileSystem& backup, FileSystem& club,
                                              const std::function<bool()>& shouldStop) {
  RestoredFiles plan;
  const bool ownJournal = club.Exists(kJournalFileName);
  for (std::string_view name : kClubStateFiles) {
    // Keeps the club's own journal out of both lists, so it is neither replaced nor removed.
    if (name == kJournalFileName && ownJournal) continue;
    if (backup.Exists(name)) {
      plan.put.emplace_back(name);
    } else if (club.Exists(name)) {
      plan.removed.emplace_back(name);
    }
  }
  try {
    for (const std::string& name : plan.put) {
      if (shouldStop()) {
        DropStaged(club);
        return std::nullopt;
      }
      Stage(backup, club, name);
    }
    // Makes the names of the staged files durable before the plan that relies on them.
    club.SyncDirectory();
    // The last point at which stopping is possible; the plan written next commits the restore.
    if (shouldStop()) {
      DropStaged(club);
      return std::nullopt;
    }
    std::string text;
    for (const std::string& name : plan.put) text += "put " + name + "\n";
    for (const std::string& name : plan.removed) text += "remove " + name + "\n";
    club.WriteAtomically(kRestorePlanFileName, text);
  } catch (...) {
    try {
      // If the plan is in place despite the error, the restore is committed and the staged files
      // are needed to complete it.
      if (!club.Exists(kRestorePlanFileName)) DropStaged(club);
    } catch (...) {
      // The next start drops them.
    }
    throw;
  }
  // Outside the try block, since staged files must not be dropped after the commit. A failure
  // before the plan is removed leaves it for RecoverInterruptedRestore.
  Complete(club);
  return plan;
}

void RecoverInterruptedRestore(FileSystem& club) {
  switch (ReadRestoreState(club)) {
    case RestoreState::kClean: return;
    case RestoreState::kStaged: DropStaged(club); return;
    case RestoreState::kCommitted: Complete(club); return;
  }
}

}  // namespace bravello
