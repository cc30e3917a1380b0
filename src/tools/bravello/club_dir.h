// The club directory as the bravello command sees it: opening it, the club files it holds,
// and putting a set of new club files into it all at once.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/posix_filesystem.h"

namespace bravello::tool {

// The path without trailing separators ("club/" is "club").
std::filesystem::path TrimmedPath(const std::string& dir);

// An existing club directory; Refusal when it is missing or not a directory.
std::unique_ptr<PosixFileSystem> OpenClubDirectory(const std::string& dir);

// Holds the directory for a change of its files as a whole (a whole-file operation of
// data/club_locks.h): no other program of the suite is inside an operation while it lasts, and
// none enters one (programs idle at a menu go on). Waits up to the --wait time for the programs
// inside one to finish; Refusal when they have not by then, or when the directory's file system
// cannot lock files. Held until the command ends (ReleaseHolds).
void HoldClubDirectory(PosixFileSystem& files, const std::string& dir);
// Enters the directory to read its files as one operation: no whole-file operation (a purge, an
// import) changes them meanwhile. Waits and refuses as HoldClubDirectory, while a whole-file
// operation runs; with `orNote`, instead of refusing, a note goes to the --wait stream and the
// command goes on. Held until the command ends.
void EnterClubDirectory(PosixFileSystem& files, const std::string& dir, bool orNote = false);
// How long the holds wait, in seconds (bravello --wait), and where they say so; 0 refuses at
// once.
void SetHoldWait(double seconds, std::ostream* notes);
// Lets go of every hold the command took (RunBravello, when the command ends).
void ReleaseHolds();

// Refusal unless the directory holds a settings file (ITEM.003): a command that writes club
// files writes them only into a club directory.
void RequireClub(FileSystem& files, const std::string& dir);

// Refusal when an interrupted restore left its files, or an interrupted purge left the golfer
// file ITEM.001 missing or in doubt (the next program of the suite to start there completes
// either). When ITEM.001 is whole but the purge left a work file behind, a note goes to `notes`.
void RequireWholeGolferFile(FileSystem& files, const std::string& dir, std::ostream& notes);

// The club files of the directory (every entry named ITEM.* but the lock file), sorted.
std::vector<std::string> ClubFilesIn(const std::string& dir);
// True when the entry is a regular file of no bytes (not a link to one).
bool IsEmptyFile(const std::string& path);

// Makes `dir` and the parents it lacks; returns the directories it made, outermost first.
// Refusal when a part of the path is not a directory.
std::vector<std::string> MakeDirectories(const std::string& dir);
// Removes what MakeDirectories made, innermost first, as far as they are empty.
void RemoveDirectories(const std::vector<std::string>& made);

// A hidden directory inside `dir` (.bravello-new-XXXXXX) in which new club files are written.
// Install moves them into `dir` under their names, never replacing a file there but an empty
// one where `replaceEmpty` allows: either all arrive or, when one cannot (a file of that name
// appeared or was written meanwhile, a failure), none stays and every empty file is back.
// InstallAsDirectory makes the staging directory itself `dir`/name. Whatever is left in the
// staging directory goes with it when the object ends. While it lives it holds a lock on the
// staging directory, so that one left by a program that was killed is told from one in use: the
// next StagedFiles in `dir` removes those of its user that nobody holds.
class StagedFiles {
 public:
  explicit StagedFiles(const std::string& dir);
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  FileSystem& Files() { return *files_; }
  // Gives a staged file the modification time (nanoseconds since 1970) of the file it copies.
  void SetModifyTime(std::string_view name, std::int64_t nanoseconds);
  // Flushes the named staged files, moves them into the directory in the given order and
  // makes the moves durable.
  void Install(const std::vector<std::string_view>& names, bool replaceEmpty = false);
  // Flushes the staged files and the staging directory and renames it to `dir`/name, durably.
  // Refusal when that name is taken.
  void InstallAsDirectory(const std::vector<std::string_view>& names, const std::string& name);

 private:
  std::string dir_;
  std::string staging_;
  std::unique_ptr<PosixFileSystem> files_;
  int lockFd_ = -1;
};

// The prefix of every hidden directory StagedFiles makes (and of an old backup being removed).
inline constexpr std::string_view kStagingPrefix = ".bravello-new-";

// Removes the staging directories in `dir` that belong to this user, that no living
// StagedFiles holds and that were last changed at least kStagingGraceSeconds ago.
void RemoveStaleStaging(const std::string& dir);
inline constexpr long kStagingGraceSeconds = 10;

}  // namespace bravello::tool
