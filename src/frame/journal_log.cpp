/*
 * Writes stamped entries to the journal without letting a failed write stop the caller; a single
 * entry goes through the list form.
 */
#include "frame/journal_log.h"

#include "frame/module.h"
#include "kit/messages.h"
#include "platform/errors.h"

namespace bravello {

void Journal(Module& m, std::vector<JournalEntry> entries) {
  Machine& machine = m.machine();
  try {
    AppendJournal(m.files(),
                  MakeJournalStamp(machine.LocalNow(), m.profile.name, machine.TerminalName()),
                  std::move(entries));
  } catch (const RunTimeError&) {
    // Only a RunTimeError is absorbed; other exceptions still reach the caller.
    if (m.journalFailed) return;
    m.journalFailed = true;
    ShowMessageOver(m.kit, msg::kJournalNotWritten);
  }
}

void Journal(Module& m, JournalEntry entry) {
  std::vector<JournalEntry> entries;
  entries.push_back(std::move(entry));
  Journal(m, std::move(entries));
}

}  // namespace bravello
