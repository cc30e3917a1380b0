#include "records/browse.h"

#include <string>

#include "frame/golfers.h"
#include "frame/module.h"
#include "frame/profile.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "records/record_view.h"

namespace bravello {

namespace {

// Where the browse screens of the manager and of the player differ.
struct BrowseLayout {
  // The position line on row 22: its text before the numbers, centred between two columns.
  std::string_view position;
  int positionLeft, positionRight;
};

constexpr ForAudience<BrowseLayout> kBrowseLayouts{
    .manager = {.position = " Record Number: ", .positionLeft = 25, .positionRight = 55},
    .player = {.position = "Record Number: ", .positionLeft = 26, .positionRight = 54},
};

void BrowseHeader(Module& m) { DrawHeader(m.kit, bar::kBrowse, "B R O W S E   R E C O R D S"); }

void PositionLine(Module& m, int position) {
  const BrowseLayout& l = kBrowseLayouts[m.profile.audience];
  const std::string numbers = JoinedNumber(position) + " of " + JoinedNumber(m.recordCount);
  const std::string text = std::string(l.position) + numbers;
  int left = l.positionLeft;
  int right = l.positionRight;
  // The positions of a club of ten thousand golfers and more would not fit the line's room,
  // and a centred text that does not fit is not shown: the room widens evenly instead.
  if (int excess = static_cast<int>(text.size()) - (right - left); excess > 0) {
    left -= (excess + 1) / 2;
    right += (excess + 1) / 2;
  }
  PutCentred(m.kit, 22, left, right, kBrown, kBlack, text);
}

// Reads the record at the index position into the buffer, making its password the current
// one. False when there is no such entry or its look-up fails.
bool ReadAt(Module& m, int position, GolferRecord& buffer) {
  if (position < 1 || position > m.recordCount) return false;
  m.currentPassword = PasswordAt(m, position);
  return LookUpPassword(m, m.currentPassword, buffer);
}

}  // namespace

void BrowseRecords(Module& m, GolferRecord& buffer, const BrowseHooks& hooks) {
  Kit& kit = m.kit;
  for (;;) {  // a fresh start, at the first position
    BrowseHeader(m);
    int position = 1;
    kit.screen.SetColour(kBlue, kBlue);
    bool restart = false;
    while (!restart) {
      if (!ReadAt(m, position, buffer)) {
        ShowMessage(kit, msg::kPasswordNotFound);
        return;
      }
      kit.screen.SetColour(kLightCyan, kBlue);
      ShowRecord(m, buffer);
      PositionLine(m, position);
      kit.screen.SetColour(kLightCyan, kBlue);
      GetKey(kit);
      const std::string& key = kit.lastKey;
      if (IsEscOrQ(kit)) return;
      if (key == keycode::kPgDn) {
        ++position;
      } else if (key == keycode::kPgUp) {
        --position;
      } else if ((key == "M" || key == "U") && hooks.markRecord) {
        hooks.markRecord(m, buffer);
      } else if (key == "C" && hooks.correctScores) {
        // A saved correction rebuilt the index: browsing goes on from the first record.
        if (hooks.correctScores(m, buffer)) position = m.recordCount + 1;
      } else {
        ShowMessage(kit, msg::kImproperSelection);
        restart = true;
        continue;
      }
      if (position > m.recordCount) {
        position = 1;
      } else if (position < 1) {
        position = m.recordCount;
      }
    }
  }
}

}  // namespace bravello
