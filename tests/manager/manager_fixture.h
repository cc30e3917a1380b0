// Fixtures of the manager's scenario tests: small clubs and the golfer file as bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/golfer_file.h"
#include "data/golfer_record.h"
#include "data/password_index.h"
#include "data/purge_files.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "manager/purge.h"

namespace bravello::test {

inline GolferRecord Golfer(std::string_view password, bool marked = false, int card = 1) {
  GolferRecord r = MakeGolfer(password, std::string(password) + " LAST", "FIRST", card);
  r.deleteMark = marked ? '*' : ' ';
  return r;
}

// The bytes of a golfer file holding these records in this order.
inline std::string Bytes(const std::vector<GolferRecord>& records) {
  std::string out;
  for (const GolferRecord& r : records) {
    GolferBytes b = EncodeGolfer(r);
    out.append(reinterpret_cast<const char*>(b.data()), b.size());
  }
  return out;
}

// A club with the default settings and these golfers in ITEM.001.
inline void MakeClub(const TempDir& dir, const std::vector<GolferRecord>& golfers) {
  WriteDefaultSettings(dir);
  WriteGolfers(dir, golfers);
}

// The manager's main loop as far as the purge goes: loading, then the purge again and again.
inline void PurgeMenu(Module& m) {
  RecoverInterruptedPurge(m.files());
  BuildIndex(m);
  ArmMainMenuTraps(m);
  for (;;) PurgeMarked(m, m.recordBuffer);
}

// The keys from the main menu to the purge's warning.
inline void ToPurgeWarning(HeadlessMachine&) {}

}  // namespace bravello::test
