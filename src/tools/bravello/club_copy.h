// Copies of a club directory's files, as bravello backup makes them and bravello restore keeps
// the files it replaces.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"

namespace bravello::tool {

// The club state files of `files` (kClubStateFiles) that are there.
std::vector<std::string_view> PresentClubFiles(FileSystem& files);

// Copies those files into the new directory `parent`/name, each with its modification time:
// each file is written in blocks into
// a hidden staging directory of `parent` and flushed, and the staging directory is renamed to
// its name at the end, so that `parent`/name is either missing or whole. `shouldStop` is asked
// between the blocks: true drops the staging directory and returns nothing. Refusal when the
// name is taken; file errors are RunTimeErrors, with no staging directory left.
std::optional<std::vector<std::string_view>> CopyClubFiles(FileSystem& files,
                                                           const std::string& parent,
                                                           const std::string& name,
                                                           const std::function<bool()>& shouldStop);

// A name for a new backup in `parent` from the local time, "2026-12-22_103000" (with "-2",
// "-3", ... while one of that name is there), followed by `suffix`.
std::string DatedName(const std::string& parent, std::string_view suffix = {});

// True when `inner` is the directory `outer` or lies inside it, by their real paths (symbolic
// links and ".." resolved as far as the paths exist; the rest taken as written).
bool WithinDirectory(const std::string& inner, const std::string& outer);

// True for a name DatedName gives without a suffix: the backups that --keep counts.
bool IsDatedName(std::string_view name);

// What --keep did to the backups of a directory.
struct KeptBackups {
  std::vector<std::string> removed;  // the oldest, beyond the newest `keep`
  std::vector<std::string> left;     // to be removed but holding what no backup holds
  std::vector<std::string> later;    // dated after the one just made: not counted, kept
};

// The backups of `parent` that this user made (dated names), beyond the newest `keep` counting
// `made`, the one just made, which always stays; those dated after it are left alone. A backup
// is a directory of files: one holding a directory is left as it is (`left`).
// `shouldStop` is asked between them.
KeptBackups RemoveOldestBackups(const std::string& parent, const std::string& made, int keep,
                                const std::function<bool()>& shouldStop);

}  // namespace bravello::tool
