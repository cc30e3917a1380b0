/*
 * Paints one golfer record at fixed screen positions, taking the golfer's data from the record and
 * the password from the module. The box goes down first because the text is then written inside
 * it.
 */
#include "records/record_view.h"

#include <cstdio>
#include <string>

#include "frame/module.h"
#include "kit/numtext.h"
#include "kit/screen.h"

namespace bravello {

namespace {

constexpr int kFg = kBlue;
constexpr int kBg = kCyan;

// "Score  1:" .. "Score 20:": the slot number right-aligned in three characters.
std::string SlotLabel(int slot) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Score%3d:", slot);
  return buf;
}

}  // namespace

void ShowRecord(Module& m, const GolferRecord& r) {
  Kit& kit = m.kit;
  auto put = [&](int row, int col, const std::string& text) {
    WriteAt(kit, row, col, kFg, kBg, text);
  };
  DrawBox(kit, 5, 4, 21, 75, kFg, kBg, kBlack, "");
  // The password comes from m.currentPassword, not from the record, so the module must hold the
  // right one before the call.
  put(6, 8,
      m.profile.showsPasswords ? " Password   : " + m.currentPassword : " Password   :           ");
  put(6, 41, " Last Name : " + r.lastName.Text());
  put(7, 8, " Date       : " + r.startDate.Text());
  put(7, 41, " First Name: " + r.firstName.Text());
  put(8, 8, " Card Number: " + NumberText(r.cardNumber));
  put(8, 41, " Total Scores to date: " + NumberText(r.totalScores));
  put(9, 6, std::string(68, '-'));
  // Each pass fills one row with two slots: n = 1 puts slots 1 and 11 on row 10, n = 10 puts slots
  // 10 and 20 on row 19.
  for (int n = 1; n <= 10; ++n) {
    const auto left = static_cast<std::size_t>(n);
    const auto right = static_cast<std::size_t>(n + 10);
    put(9 + n, 5, SlotLabel(n) + NumberText(r.scores[left]));
    put(9 + n, 19, FormatMask("Course Rating: ##.#", r.ratings[left]));
    put(9 + n, 42, SlotLabel(n + 10) + NumberText(r.scores[right]));
    put(9 + n, 56, FormatMask("Course Rating: ##.#", r.ratings[right]));
  }
  put(20, 7, FormatMask("Current Handicap is: ##.##", r.handicap));
  put(20, 43, "Total Scores are: " + NumberText(r.totalScores));
}

}  // namespace bravello
