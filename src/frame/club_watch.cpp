#include "frame/club_watch.h"

#include <stdexcept>

#include "data/golfer_file.h"
#include "data/password_index.h"
#include "data/purge_files.h"
#include "frame/club_hold.h"
#include "frame/courses.h"
#include "frame/golfers.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// Inside an operation, where one that began at a prompt takes its hold now.
void RequireOperation(Module& m) {
  if (m.locks->InsideOperation()) return;
  if (m.promptOperation) return TakePromptHold(m);
  throw std::logic_error("the club's files followed outside an operation");
}

// The index read again from the golfer file (opened again first with `reopen`), quietly.
void ReloadIndex(Module& m, bool reopen, const ClubCounters& before) {
  const int foundRecord = m.foundPosition >= 1 && m.foundPosition <= m.recordCount
                              ? m.index[static_cast<std::size_t>(m.foundPosition - 1)].recordNumber
                              : 0;
  if (reopen) {
    // A purge cut off elsewhere (its program killed) between its renames leaves no golfer file
    // to open, or one in doubt: the next main menu's entry settles it, and until then the open
    // file serves (a save into it is refused, errors 53 and 63). Beside a work file that is
    // only to be dropped, or an old file only to be deleted, ITEM.001 is whole.
    const PurgeState state = ReadPurgeState(m.files());
    if (state != PurgeState::kClean && state != PurgeState::kNotCommitted &&
        state != PurgeState::kNotCleanedUp) {
      return;
    }
    m.golferFile.reset();
    m.golferFile = OpenGolferRecords(m.files(), kGolferFileName);
  }
  if (!m.golferFile) return;
  m.index.clear();
  m.recordCount = 0;
  m.foundPosition = 0;
  const std::int64_t count = GolferRecordsIn(m.golferFile->Length());
  if (count > kMaxGolfers) {
    m.golferFile.reset();
    throw RunTimeError{err::kBadRecordNumber, std::string(kGolferFileName) + " holds " +
                                                  std::to_string(count) + " records"};
  }
  if (count > 0) {
    GolferRecord last;
    RecordsHeld held(*m.golferFile, 1, 0, LockKind::kShared);
    ReadIndexEntries(*m.golferFile, static_cast<int>(count), m.index, last);
  }
  m.recordCount = static_cast<std::int16_t>(count);
  SortIndex(m);
  for (int p = 1; p <= m.recordCount && foundRecord != 0; ++p) {
    if (m.index[static_cast<std::size_t>(p - 1)].recordNumber == foundRecord) {
      m.foundPosition = static_cast<std::int16_t>(p);
    }
  }
  NoteGolfersRead(m, before);
}

}  // namespace

ClubCounters CountersNow(Module& m) { return m.locks ? m.locks->Read() : ClubCounters{}; }

void NoteGolfersRead(Module& m, const ClubCounters& before) { m.golfersSeenAt = before; }

void NoteCoursesRead(Module& m, const ClubCounters& before) {
  m.coursesSeenAt = before.rewrites;
  m.coursesSeen.reset();
  if (m.courseFile) m.coursesSeen = m.courseFile->Identify();
}

void FollowGolferFile(Module& m) {
  if (!m.locks) return;
  RequireOperation(m);
  // The counters and the file read together: an add counts itself before it writes, under the
  // append lock, so that no program ever sees the count of an add without the add.
  AppendHeld appends(m.locks.get(), LockKind::kShared);
  const ClubCounters now = m.locks->Read();
  if (now.rewrites != m.golfersSeenAt.rewrites) return ReloadIndex(m, /*reopen=*/true, now);
  // Only the suite's own saves count: a file cut short, grown or replaced from outside keeps
  // the index it had, so that a save into it is refused (errors 63 and 53) as it always was.
  if (now.saves == m.golfersSeenAt.saves || !m.golferFile) return;
  const std::optional<FileIdentity> named = m.files().Identify(kGolferFileName);
  if (!named || !named->SameFile(m.golferFile->Identify())) return;
  ReloadIndex(m, /*reopen=*/false, now);
}

void FollowCourseFile(Module& m) {
  if (!m.locks) return;
  RequireOperation(m);
  const ClubCounters now = m.locks->Read();
  if (now.rewrites != m.coursesSeenAt || m.files().Identify(kCourseFileName) != m.coursesSeen) {
    CourseRecord last;  // the course buffer stays as it is
    LoadCourseTable(m, now, last);
  }
}

void FollowClubFiles(Module& m) {
  FollowGolferFile(m);
  FollowCourseFile(m);
}

void FollowWhenFree(Module& m) {
  if (!m.locks || m.locks->InsideOperation() || !m.locks->TryEnterOperation()) return;
  struct Leave {
    ClubLocks& locks;
    ~Leave() { locks.LeaveOperation(); }
  } leave{*m.locks};
  FollowClubFiles(m);
}

void CountOwnSave(Module& m) {
  if (!m.locks) return;
  try {
    const ClubCounters before = m.locks->CountSave();
    if (before == m.golfersSeenAt) ++m.golfersSeenAt.saves;
  } catch (const RunTimeError&) {
    // The save goes on. Without the count the others read the index again at their next main
    // menu; a save of theirs meanwhile is refused (error 63) rather than misplaced.
  }
}

}  // namespace bravello
