// Fixtures of the manager's scenario tests: small clubs and the golfer file as bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/golfer_file.h"
#include "data/golfer_record.h"
#include "data/purge_files.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "manager/main_menu.h"

namespace bravello::test {

inline GolferRecord Golfer(std::string_view password, bool marked = false, int card = 1) {
  GolferRecord r = MakeGolfer(password, std::string(password) + " LAST", "FIRST", card);
  r.deleteMark = marked ? '*' : ' ';
  return r;
}

// The golfer with these rounds in slots 1, 2, ... and their count.
inline GolferRecord WithRounds(GolferRecord r, const std::vector<std::pair<int, float>>& rounds) {
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    r.scores[i + 1] = static_cast<std::int16_t>(rounds[i].first);
    r.ratings[i + 1] = rounds[i].second;
  }
  r.totalScores = static_cast<std::int16_t>(rounds.size());
  return r;
}

// A club whose settings have this holes-per-round text.
inline void MakeClubWithHoles(const TempDir& dir, const std::string& holes,
                              const std::vector<GolferRecord>& golfers) {
  Settings s = DefaultSettings();
  s.holesPerRound = holes;
  WriteSettings(dir, s);
  WriteGolfers(dir, golfers);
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

// The manager's module as MARDEK runs it.
inline const MainMenu PurgeMenu = ManagerMainMenu;

// The keys from the main menu to the purge's warning.
inline void ToPurgeWarning(HeadlessMachine& machine) { machine.Press(Key('C')).Press(Key('D')); }

// An executable file of that name in the club directory, for StartProgram to find.
void MakeProgram(const TempDir& dir, const std::string& name);

// The message box's text (row 18), without the blanks around it.
inline std::string MessageLine(const Program& p) {
  std::string row = p.Text(18, 11, 54);
  std::size_t first = row.find_first_not_of(' ');
  std::size_t last = row.find_last_not_of(' ');
  return first == std::string::npos ? "" : row.substr(first, last - first + 1);
}

}  // namespace bravello::test
