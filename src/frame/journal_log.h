// The running program's lines in the club's journal (data/journal.h).
#pragma once

#include <vector>

#include "data/journal.h"

namespace bravello {

struct Module;

// Appends the entries to ITEM.005, stamped with the local time, the program's name and its
// terminal. Called once the change they record is on the disk. A journal that cannot be written
// stops nothing: the change stands, the first failure of the run shows message 11 over the
// screen (which then comes back as it was), and later ones show nothing.
void Journal(Module& m, std::vector<JournalEntry> entries);
void Journal(Module& m, JournalEntry entry);

}  // namespace bravello
