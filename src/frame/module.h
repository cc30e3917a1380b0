// The state of one running program of the suite, handed by reference to every operation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/club_locks.h"
#include "data/course_record.h"
#include "data/golfer_record.h"
#include "data/index_types.h"
#include "data/record_file.h"
#include "data/settings_types.h"
#include "frame/profile.h"
#include "frame/traps.h"
#include "kit/kit.h"

namespace bravello {

// Unwinds to the top of the main loop, which starts afresh (ReturnToMainMenu).
struct ReturnToMainMenuSignal {};
// Ends the program with this exit status, its files closed (after Shutdown, SIGTERM, SIGHUP).
struct ProgramEndSignal {
  int status = 0;
};
// Replaces the program by another of the suite (StartProgram), after main() closed the files.
struct HandOverSignal {
  std::string path;
  ProgramKind kind = ProgramKind::kSuite;
};

struct Module {
  Module(Machine& m, const Profile& p) : kit(m, p.kit), profile(p) {}
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  Machine& machine() { return kit.machine; }
  FileSystem& files() { return kit.machine.Files(); }

  Kit kit;
  const Profile& profile;  // which program this is, as data (frame/profiles.h)
  Traps traps;
  std::uint8_t hotKeyScan = LetterScanCode('M');  // of the hot-key letter; 0 when none

  Settings settings;

  // Working lists of twenty scores and ratings, slots 1..20 ([0] unused).
  std::array<std::int16_t, kScoreSlots + 1> scoreList{};
  std::array<float, kScoreSlots + 1> ratingList{};
  // Score entry's working state, kept between calls.
  std::array<std::int16_t, kScoreSlots + 1> differentials{};
  std::int16_t differentialSum = 0;
  std::int16_t scoreLow = 0, scoreHigh = 0;
  std::int16_t ratingLow = 0, ratingHigh = 0;

  // The golfer file and its index.
  GolferRecord recordBuffer;
  std::unique_ptr<RecordFile> golferFile;  // ITEM.001 while open
  std::int16_t recordCount = 0;
  std::vector<IndexEntry> index;  // positions 1..recordCount at [0..recordCount-1]
  std::int16_t foundPosition = 0;
  bool progressFlag = false;
  std::int16_t removedCount = 0;
  std::string currentPassword;

  // The purge's files while it runs.
  std::unique_ptr<RecordFile> workFile;     // ITEM.010
  std::unique_ptr<RecordFile> removedFile;  // ITEM.099

  // The course file and its table.
  std::unique_ptr<RecordFile> courseFile;  // ITEM.002 while open
  std::int16_t courseCount = 0;
  std::vector<CourseEntry> courses;  // positions 1..courseCount at [0..courseCount-1]
  CourseRecord courseBuffer;
  std::int16_t coursePosition = 0;

  // The club's locks (ITEM.006), open from start-up to the end (frame/club_hold.h), and what
  // the index and the course table were built from, to see when the files change under them
  // (frame/club_watch.h).
  std::unique_ptr<ClubLocks> locks;
  // The lock file could not be opened where this program can write nothing in the directory (a
  // read-only directory or file system): it goes on without locks, never a second writer. A
  // program that could write does not start without them (OpenClubLocks).
  bool readOnlyWithoutLocks = false;
  ClubCounters golfersSeenAt;               // the counters as the index was built
  std::uint64_t coursesSeenAt = 0;          // the rewrites counter as the course table was built
  std::optional<FileIdentity> coursesSeen;  // ITEM.002 then

  // The manager's password check: passed in this run, and whether the program that started
  // this one handed over its authentication (taken from the machine at the first check).
  bool managerAuthenticated = false;
  std::optional<bool> handedOverAuthentication;

  // A line of the journal could not be written in this run (message 11 was shown).
  bool journalFailed = false;
};

// Closes every open file of the program.
inline void CloseAllFiles(Module& m) {
  m.golferFile.reset();
  m.workFile.reset();
  m.removedFile.reset();
  m.courseFile.reset();
}

}  // namespace bravello
