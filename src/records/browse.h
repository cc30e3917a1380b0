// Browsing the golfer records in password order.
#pragma once

#include <functional>

#include "data/golfer_record.h"

namespace bravello {

struct Module;

// The manager's operations that browse reaches with M, U and C. The manager's module fills
// them in; the player's module passes none. A key whose operation is missing is refused like
// any other unrecognised key.
struct BrowseHooks {
  // M or U (the key is in kit.lastKey): marks or unmarks the record in the buffer, writes it
  // back at the found position and shows it with its note.
  std::function<void(Module&, GolferRecord&)> markRecord;
  // C: a correction of scores; it asks for the golfer's password itself. Returns true when
  // the correction was saved (the index has then been rebuilt and browsing goes on at the
  // first position), false when it was abandoned or refused.
  std::function<bool(Module&, GolferRecord&)> correctScores;
};

// Steps through the records in password order with PgUp and PgDn, wrapping at both ends,
// showing each in the record display with its position. Esc or Q returns; any other key shows
// message 8 and starts again at the first position. Returns with message 3 when a look-up
// fails (the index and the file disagree, or the file is empty). The buffer then holds the
// last record read.
void BrowseRecords(Module& m, GolferRecord& buffer, const BrowseHooks& hooks = {});

}  // namespace bravello
