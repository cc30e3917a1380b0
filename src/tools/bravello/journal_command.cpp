/*
 * Hands a command's entries to AppendJournal and catches its RunTimeError, so a command whose
 * change is already made carries on and reports success. The single-entry form goes through the
 * vector form, so stamp and warning are handled in one place.
 */
#include "journal_command.h"

#include "data/club_files.h"
#include "data/program_names.h"
#include "platform/errors.h"
#include "platform/wall_clock.h"

namespace bravello::tool {

void JournalCommand(FileSystem& files, std::vector<JournalEntry> entries, Console& io) {
  try {
    AppendJournal(files,
                  MakeJournalStamp(SystemLocalNow(), program::kBravello, ProcessTerminalName()),
                  std::move(entries));
  } catch (const RunTimeError& e) {
    // The flag sits in the Console and so outlasts this call: an import of 3000 golfers makes
    // three calls but warns once at most.
    if (io.journalWarned) return;
    io.journalWarned = true;
    io.err << "bravello: warning: the change is made, but the journal "
           << files.Location(kJournalFileName) << " cannot be written (" << ErrorText(e.number)
           << "): the change has no line there\n";
  }
}

void JournalCommand(FileSystem& files, JournalEntry entry, Console& io) {
  std::vector<JournalEntry> entries;
  entries.push_back(std::move(entry));
  JournalCommand(files, std::move(entries), io);
}

}  // namespace bravello::tool
