// What is wrong with the files of a club directory, file by file, in words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/golfer_record.h"
#include "platform/filesystem.h"
#include "platform/posix_filesystem.h"

namespace bravello::tool {

// Problems make a file unusable as the programs use it (it cannot be read, is no regular file,
// ends in a torn record, holds more than the modules keep, does not load): a restore refuses a
// backup with any. Findings are what works as it stands: values of single records that the
// modules would not write (or only on request, as a handicap that import --keep-handicaps
// stores), a file with other names; check counts them as problems, a restore takes them and
// names them.
struct FileProblems {
  std::string file;                   // "ITEM.001", or "purge" for the purge's leftovers
  std::vector<std::string> problems;  // one sentence each, in UTF-8
  std::vector<std::string> warnings;  // what works but may surprise; not counted as problems
  std::vector<std::string> findings;  // in records; counted as problems by check
};

// ITEM.001: a partial record at the end, more golfers than the system keeps. Findings:
// passwords that no look-up can find, passwords held by more than one record, card numbers
// below 1, and in each record what the modules never write (see RecordProblems). Warnings:
// card numbers held by more than one record (the modules' own add gives such numbers after a
// purge).
FileProblems CheckGolferFile(FileSystem& files);
// ITEM.099: a partial record at the end.
FileProblems CheckRemovedFile(FileSystem& files);
// ITEM.002: a partial record at the end, more courses than the modules keep, courses out of
// courseId order or sharing an id (the modules' look-up misses some). Findings: ratings that
// are neither 0 nor within the limits.
FileProblems CheckCourseFile(FileSystem& files);
// ITEM.003: missing, fewer than 18 values, or a field that does not decode. Warnings: a hot-key
// letter outside A to Z or one that many terminals also send for another key, holes per round
// other than 9 or 18.
FileProblems CheckSettingsFile(FileSystem& files);
// ITEM.004: a file that holds no yescrypt hash, or one no password can match; a warning while
// no password is set (password_check.cpp).
FileProblems CheckManagerPasswordFile(FileSystem& files);
// ITEM.007: a failure record that does not read as one; a warning of the wrong answers it
// counts.
FileProblems CheckPasswordFailuresFile(FileSystem& files);
// The leftovers of an interrupted purge, and what the next start of a module does with them;
// the leftover of an interrupted import (ITEM.001.new).
FileProblems CheckPurgeLeftovers(FileSystem& files);
// "completes the purge" or "rolls the purge back": what the next start of MARDEK or PELWIN
// does with the leftovers as they are.
std::string_view PurgeRecoveryWords(FileSystem& files);
// ITEM.005, the journal: journal_check.h.
// The files of an interrupted restore (data/restore_files.h).
FileProblems CheckRestoreLeftovers(FileSystem& files);

// What is wrong with one golfer record, in sentences: a score count outside 0 to 20, a start
// date not in the form mm-dd-yyyy, scores and ratings of the rounds it holds outside the
// limits of both 9 and 18 holes (or no numbers), a last score or rating neither 0 nor within
// them, a handicap that is no number, outside what the scores can give, or not what the
// record's scores give by the suite's rule.
std::vector<std::string> RecordProblems(const GolferRecord& record);

// The entries that are not regular files or have other names too (club_entries.h), then all of
// the above in that order, each but for a file that is not a regular file.
std::vector<FileProblems> CheckClub(PosixFileSystem& files);

}  // namespace bravello::tool
