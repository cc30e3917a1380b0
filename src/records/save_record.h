// The save step that the change and the correction share: the record shown under its header,
// S writes it back over the golfer it was found as, Esc or Q drops the changes.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "data/golfer_record.h"
#include "data/journal.h"
#include "kit/menu_bar.h"

namespace bravello {

struct Module;

// The journal's lines for the record as it was saved.
using SavedLines = std::function<std::vector<JournalEntry>(const GolferRecord& saved)>;

// Draws the header with the menu bar (the program's save bar, bar::kSave, unless the caller
// gives its own) and the record, waits for S, Esc or Q (other keys are ignored); on S stores the
// current password, writes the record at the found position, journals `lines` of it and
// rebuilds the index. True when it was saved; false also when the record's new password was
// given to another golfer at another terminal meanwhile (message 2, nothing written). The
// record must be held (LookUpToChange).
bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title,
                     const SavedLines& lines);
bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title, const MenuBar& bar,
                     const SavedLines& lines);

}  // namespace bravello
