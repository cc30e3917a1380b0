// What is wrong with the files of a club directory, file by file, in words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/posix_filesystem.h"

namespace bravello::tool {

struct FileProblems {
  std::string file;                   // "ITEM.001", or "purge" for the purge's leftovers
  std::vector<std::string> problems;  // one sentence each
  std::vector<std::string> warnings;  // what works but may surprise; not counted as problems
};

// ITEM.001: a partial record at the end, more golfers than the system keeps, passwords that
// no look-up can find, passwords held by more than one record, score counts outside 0 to 20.
FileProblems CheckGolferFile(FileSystem& files);
// ITEM.099: a partial record at the end.
FileProblems CheckRemovedFile(FileSystem& files);
// ITEM.002: a partial record at the end, more courses than the modules keep, and courses out
// of courseId order or sharing an id.
FileProblems CheckCourseFile(FileSystem& files);
// ITEM.003: missing, fewer than 18 values, or a field that does not decode; a warning for a
// hot-key letter that many terminals also send for another key.
FileProblems CheckSettingsFile(FileSystem& files);
// ITEM.004: a file that holds something other than a yescrypt hash.
FileProblems CheckManagerPasswordFile(FileSystem& files);
// The leftovers of an interrupted purge, and what the next start of a module does with them.
FileProblems CheckPurgeLeftovers(FileSystem& files);
// "completes the purge" or "rolls the purge back": what the next start of MARDEK or PELWIN
// does with the leftovers as they are.
std::string_view PurgeRecoveryWords(FileSystem& files);
// ITEM.005, the journal: journal_check.h.
// The files of an interrupted restore (data/restore_files.h).
FileProblems CheckRestoreLeftovers(FileSystem& files);

// The entries that are not regular files or have other names too (club_entries.h), then all of
// the above in that order, each but for a file that is not a regular file.
std::vector<FileProblems> CheckClub(PosixFileSystem& files);

}  // namespace bravello::tool
