// Putting a backup's club files in place of a directory's, so that a crash at any point leaves
// either the old set or the restored one: each file of the backup is first written beside the
// one it replaces (NAME.restore), then the plan ITEM.restore (what goes in place, what goes
// away) arrives by an atomic rename, which is the commit; then the files are moved in place
// and the plan removed. Every program of the suite completes a committed restore (or drops an
// uncommitted one) before it reads the club's files, as it does a purge.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace bravello {

enum class RestoreState {
  kClean,      // no restore's files
  kStaged,     // staged files without a plan: cut off before the commit, to be dropped
  kCommitted,  // a plan: to be completed
};
RestoreState ReadRestoreState(FileSystem& club);

// A one-line account of a restore's leftovers for `bravello check`; nothing when clean.
std::optional<std::string> DescribeRestoreLeftovers(FileSystem& club);

struct RestoredFiles {
  std::vector<std::string> put;      // put in place from the backup
  std::vector<std::string> removed;  // the directory's that the backup does not have
};

// Puts the club state files of `backup` (kClubStateFiles) in place of those of `club`, and
// removes the club's state files that the backup lacks. The club's journal stays as it is (its
// lines go on); the backup's is taken only where the club has none. For a club without a
// restore's leftovers, held by the caller. `shouldStop` is asked between the steps before the
// commit: true drops what was staged and returns nothing. File errors are RunTimeErrors, with
// the old set in place (after the commit, the next start completes the restore).
std::optional<RestoredFiles> RestoreClubFiles(FileSystem& backup, FileSystem& club,
                                              const std::function<bool()>& shouldStop);

// Completes a committed restore, or drops the staged files of one cut off before its commit,
// each step durable before the next.
void RecoverInterruptedRestore(FileSystem& club);

}  // namespace bravello
