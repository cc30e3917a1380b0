/*
 * Shows a record, waits for a decision and, on S, carries out the save in a fixed order: password,
 * file, journal, index.
 */
#include "records/save_record.h"

#include "data/golfer_file.h"
#include "frame/golfers.h"
#include "frame/journal_log.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/screen.h"
#include "records/record_view.h"

namespace bravello {

bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title,
                     const SavedLines& lines) {
  return SaveShownRecord(m, record, title, FindMenuBar(m.kit, bar::kSave), lines);
}

bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title, const MenuBar& bar,
                     const SavedLines& lines) {
  Kit& kit = m.kit;
  DrawHeader(kit, bar, title);
  ShowRecord(m, record);
  for (;;) {
    GetKey(kit);
    if (IsEscOrQ(kit)) return false;
    if (kit.lastKey == "S") break;
  }
  // Set only after S, so leaving with Esc or Q returns before the record's password is touched.
  StorePassword(record, m.currentPassword);
  if (!SaveFoundRecord(m, record)) {
    // Another terminal gave a golfer this password since it was typed here.
    ShowMessage(kit, msg::kEnterProperPassword);
    return false;
  }
  // Reached only after a successful write, so a refused save adds no journal lines.
  Journal(m, lines(record));
  BuildIndex(m);
  return true;
}

}  // namespace bravello
