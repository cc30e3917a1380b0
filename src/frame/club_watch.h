// How a program follows the changes the other programs make to the golfer file and the course
// file: the counters of ITEM.006 (data/club_locks.h) and the files' identity, length and times,
// compared with what its index and course table were built from. Each is read again only when
// something changed, and nothing shows on the screen when it is.
#pragma once

#include "frame/module.h"

namespace bravello {

// What the index or the course table was just built from: the counters as they were before the
// file was read (and the course file as it is open). BuildIndex and BuildCourseTable call them.
void NoteGolfersRead(Module& m, const ClubCounters& before);
void NoteCoursesRead(Module& m, const ClubCounters& before);
// The counters before a build reads the files (zero without locks).
ClubCounters CountersNow(Module& m);

// Inside an operation (a logic error elsewhere). The index follows the golfer file: it is read
// again when another program of the suite saved or added records (the counter of saves says
// so), and the file is opened again first when a whole-file operation of the suite may have
// replaced it (after a purge elsewhere, no error 53). A golfer file changed from outside the
// suite is left as it is: saving into one cut short, grown, replaced or removed then gives
// error 63 or 53 as it always did. The record buffer stays as it is, the found position
// follows its record, and recordCount is the file's again.
void FollowGolferFile(Module& m);
// The course table follows the course file: read again when it changed.
void FollowCourseFile(Module& m);
void FollowClubFiles(Module& m);
// At a menu, where no whole-file operation is under way: FollowClubFiles inside an operation of
// its own, so that the menu counts the golfers there are now. Else nothing.
void FollowWhenFree(Module& m);

// Before this program saves or adds a golfer record: counts it, and where no other program
// saved since its index was read, the index is current still after the save. A count that
// fails (a file error on the lock file) is let go: the save goes on.
void CountOwnSave(Module& m);

}  // namespace bravello
