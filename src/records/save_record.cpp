#include "records/save_record.h"

#include "data/golfer_file.h"
#include "frame/golfers.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/screen.h"
#include "records/record_view.h"

namespace bravello {

bool SaveShownRecord(Module& m, GolferRecord& record, std::string_view title,
                     std::string_view menuLabel) {
  Kit& kit = m.kit;
  DrawHeader(kit, bar::kSave, title, menuLabel);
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
