// What bravello check reports of the journal ITEM.005.
#pragma once

#include "club_check.h"
#include "platform/posix_filesystem.h"

namespace bravello::tool {

// Problems: a journal that is not a plain file or cannot be written (the changes go
// unrecorded), lines of another form. Warnings: an unfinished last line (cut off by the next
// line written), and a club file changed after the journal's last line (a change that has no
// line: the journal could not be written, the program was killed in between, or the file was
// changed outside the suite). Nothing for a directory without a journal.
FileProblems CheckJournal(PosixFileSystem& files);

}  // namespace bravello::tool
