// The entries of a club directory under the names of club files that the programs refuse
// (anything but a regular file) or that are not the directory's alone (a file with other names).
#pragma once

#include <vector>

#include "club_check.h"
#include "platform/posix_filesystem.h"

namespace bravello::tool {

// One FileProblems for each club file (ITEM.*, MEMBERS.CSV) that is a symbolic link, a
// directory, a pipe, a socket or a device, or a regular file with more than one name (a hard
// link), in name order. `refused` is true for the first kind.
struct EntryProblems {
  FileProblems problems;
  bool refused = false;
};
std::vector<EntryProblems> CheckClubEntries(const PosixFileSystem& files);

}  // namespace bravello::tool
