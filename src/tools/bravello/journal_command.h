// bravello's lines in a club's journal.
#pragma once

#include <vector>

#include "commands.h"
#include "data/journal.h"

namespace bravello::tool {

// Appends the entries to the directory's journal as the bravello command, stamped with the
// local time and the terminal. Called once the change is on the disk; a journal that cannot be
// written stops nothing: the first failure of the run is a warning on standard error.
void JournalCommand(FileSystem& files, std::vector<JournalEntry> entries, Console& io);
void JournalCommand(FileSystem& files, JournalEntry entry, Console& io);

}  // namespace bravello::tool
