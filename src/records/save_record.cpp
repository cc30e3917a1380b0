#include "records/save_record.h"

#include "data/golfer_file.h"
#include "frame/golfers.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/screen.h"
#include "records/record_view.h"

namespace bravello {

bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title) {
  return SaveShownRecord(m, record, title, FindMenuBar(m.kit, bar::kSave));
}

bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title, const MenuBar& bar) {
  Kit& kit = m.kit;
  DrawHeader(kit, bar, title);
  ShowRecord(m, record);
  for (;;) {
    GetKey(kit);
    if (IsEscOrQ(kit)) return false;
    if (kit.lastKey == "S") break;
  }
  StorePassword(record, m.currentPassword);
  WriteFoundRecord(m, record);
  BuildIndex(m);
  return true;
}

}  // namespace bravello
