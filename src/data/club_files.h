// The files of a club directory, by name: every program of the suite opens them by these names.
#pragma once

#include <array>
#include <string_view>

namespace bravello {

// What every club file's name begins with (a backup copies each of them).
inline constexpr std::string_view kClubFilePrefix = "ITEM.";

// The golfer file: records 1 to recordCount, without gaps ("GOLF.DAT" in messages).
inline constexpr std::string_view kGolferFileName = "ITEM.001";
// The course file (113-byte records), written by the course module.
inline constexpr std::string_view kCourseFileName = "ITEM.002";
// The settings file, written by the settings editor.
inline constexpr std::string_view kSettingsFileName = "ITEM.003";
// The manager's password: a yescrypt hash alone in its file.
inline constexpr std::string_view kManagerPasswordFileName = "ITEM.004";
// The journal: one line for each change of a club file, appended by every program of the suite
// (data/journal.h).
inline constexpr std::string_view kJournalFileName = "ITEM.005";
// The lock file: the byte-range locks of the programs that work in the directory and the
// counters of their changes (data/club_locks.h). Never replaced nor removed, never backed up;
// made when a program first needs it.
inline constexpr std::string_view kLockFileName = "ITEM.006";
// The wrong answers at the manager's password since the last right one, which slow the next
// answers down (data/password_failures.h). Not a secret.
inline constexpr std::string_view kPasswordFailuresFileName = "ITEM.007";
// The purge's work file: the records that stay, renamed to ITEM.001 at the end of the purge.
inline constexpr std::string_view kPurgeWorkFileName = "ITEM.010";
// The name the old golfer file takes between the purge's two renames; deleted afterwards.
inline constexpr std::string_view kOldGolferFileName = "ITEM.050";
// The removed-records file: the records a purge takes out ("OLD.DAT" in messages). Both
// modules open and close it at start-up so that it exists.
inline constexpr std::string_view kRemovedFileName = "ITEM.099";
// ITEM.099 as the purge leaves it: its records and those the purge removes, written before the
// commit and put in place of ITEM.099 by it.
inline constexpr std::string_view kNewRemovedFileName = "ITEM.099.new";

// ITEM.001 as an import writes it anew: its records and the new ones, put in place of ITEM.001
// once complete.
inline constexpr std::string_view kNewGolferFileName = "ITEM.001.new";

// A restore's files while it puts a backup in place (data/restore_files.h): each file of the
// backup beside the one it replaces, under that name and this suffix, and the list of what goes
// in place and what goes away, whose arrival is the restore's commit.
inline constexpr std::string_view kRestoredSuffix = ".restore";
inline constexpr std::string_view kRestorePlanFileName = "ITEM.restore";

// The files a club's state lies in, as a backup copies them and a restore puts them back: an
// interrupted purge's files go with the others, so that a copy can be completed as the
// original can. The journal among them is the club's memory: a restore keeps the directory's
// own (data/restore_files.h).
inline constexpr std::array<std::string_view, 10> kClubStateFiles = {
    kGolferFileName,    kCourseFileName,           kSettingsFileName, kManagerPasswordFileName,
    kJournalFileName,   kPasswordFailuresFileName, kRemovedFileName,  kPurgeWorkFileName,
    kOldGolferFileName, kNewRemovedFileName};

// The member list in CSV for other programs, written by the card and list printer.
inline constexpr std::string_view kMemberCsvName = "MEMBERS.CSV";

}  // namespace bravello
