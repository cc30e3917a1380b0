#include "manager/correct_scores.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "frame/golfers.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "manager/golfer_password.h"
#include "records/handicap.h"
#include "records/record_view.h"
#include "records/save_record.h"
#include "records/score_lists.h"

namespace bravello {

namespace {

constexpr const char* kTitle = "C O R R E C T   R E C O R D S";
// The correction's own save bar: "record" in small letters.
constexpr MenuBar kSaveBar{bar::kSave, "[S]ave record"};

enum class Part { kScore, kRating };

// Where the prompts of one part stand: the slot's box and prompt, then the value's box, prompt
// and limits line, each with the column where the answer is typed.
struct PartLayout {
  BoxPlace slotBox;
  CentredText slotText;
  int slotCol;
  BoxPlace valueBox;
  CentredText valueText;
  int limitsLeft, limitsRight;  // on row 6
  int valueCol;
};

constexpr PartLayout kScoreLayout{
    .slotBox = {5, 14, 8, 64},
    .slotText = {6, 15, 57, " Enter # of Golf Score to be corrected:"},
    .slotCol = 59,
    .valueBox = {5, 16, 8, 54},
    .valueText = {7, 16, 42, " Corrected Score is: "},
    .limitsLeft = 18,
    .limitsRight = 52,
    .valueCol = 42,
};
constexpr PartLayout kRatingLayout{
    .slotBox = {5, 14, 8, 66},
    .slotText = {6, 15, 60, " Enter # of Course Rating to be corrected:"},
    .slotCol = 61,
    .valueBox = {5, 18, 8, 58},
    .valueText = {7, 20, 52, " Corrected Course Rating is: "},
    .limitsLeft = 20,
    .limitsRight = 54,
    .valueCol = 52,
};

const PartLayout& Layout(Part part) { return part == Part::kScore ? kScoreLayout : kRatingLayout; }

// A slot holds a round when its score is at least 1 (its rating at least 1.0).
bool Holds(const Module& m, Part part, int slot) {
  auto i = static_cast<std::size_t>(slot);
  return part == Part::kScore ? m.scoreList[i] >= 1 : m.ratingList[i] >= 1.0F;
}

// Sets the part's limits (with score entry's mend of an unknown holes setting) and returns its
// limits text, which for the 18-hole scores has no trailing blank here.
std::string Limits(Module& m, Part part) {
  if (part == Part::kRating) return SetRatingLimits(m);
  std::string line = SetScoreLimits(m);
  if (line.ends_with("134 ")) line.pop_back();
  return line;
}

// Steps 1-5: the slot to correct, 1 to 20 and holding a round.
int AskSlot(Module& m, Part part) {
  Kit& kit = m.kit;
  const PartLayout& at = Layout(part);
  for (;;) {
    kit.screen.CopyPage(2, 0);
    WriteAt(kit, 3, 3, kLightMagenta, kCyan, std::string(60, ' '));
    kit.keyboard.Pause(1);
    DrawBox(kit, at.slotBox, kYellow, kGreen, kBlack, "");
    PutCentred(kit, at.slotText, kLightGreen, kGreen);
    PutCentred(kit, 7, 24, 39, kBrightWhite, kGreen, " (i.e. <3>) ");
    kit.screen.MoveCursor(6, at.slotCol);
    std::optional<std::int16_t> slot = RoundToInt16(ReadNumber(InputNumber(kit)));
    kit.screen.CopyPage(0, 2);
    if (!slot || *slot < 1 || *slot > kScoreSlots) continue;
    if (!Holds(m, part, 1)) {
      ShowMessage(kit, msg::kEmptyAreaNotChangeable);
      kit.screen.CopyPage(2, 0);
      continue;
    }
    if (!Holds(m, part, *slot)) {
      ShowMessage(kit, msg::kImproperSelection);
      kit.screen.CopyPage(2, 0);
      continue;
    }
    return *slot;
  }
}

// Step 7: reads the corrected value into the slot and the record's last score or rating;
// true when it lies within the limits.
bool ReadValue(Module& m, GolferRecord& record, Part part, int slot) {
  std::string typed = InputNumber(m.kit);
  auto i = static_cast<std::size_t>(slot);
  if (part == Part::kRating) {
    auto rating = static_cast<float>(ReadNumber(typed));
    record.lastRating = rating;
    m.ratingList[i] = rating;
    return rating >= static_cast<float>(m.ratingLow) && rating <= static_cast<float>(m.ratingHigh);
  }
  // A number beyond 16 bits cannot be stored and counts as outside the limits.
  std::optional<std::int16_t> score = RoundToInt16(ReadNumber(typed));
  if (!score) return false;
  record.lastScore = *score;
  m.scoreList[i] = *score;
  return *score >= m.scoreLow && *score <= m.scoreHigh;
}

// Step 9: Y or Enter confirms, N asks again.
bool Confirmed(Kit& kit) {
  DrawBox(kit, 13, 22, 15, 55, kYellow, kBrown, kBlack, "");
  PutCentred(kit, 14, 23, 51, kLightGreen, kBrown, " Is this correct (*Y or N)");
  PutCentred(kit, 14, 42, 45, kBrightWhite, kBrown, "*Y");
  kit.screen.MoveCursor(14, 52);
  const bool no = InputYesNo(kit) == "N";
  kit.screen.MoveCursor(14, 52);
  kit.screen.WriteText(no ? "N" : "Y");
  if (no) return false;
  kit.keyboard.Pause(1);
  return true;
}

// The nine steps of correcting one score or one rating; returns the slot corrected.
int CorrectPart(Module& m, GolferRecord& record, Part part) {
  Kit& kit = m.kit;
  const PartLayout& at = Layout(part);
  const int slot = AskSlot(m, part);
  for (;;) {
    kit.screen.CopyPage(2, 0);
    DrawBox(kit, at.valueBox, kYellow, kGreen, kBlack, "");
    PutCentred(kit, at.valueText, kLightGreen, kGreen);
    PutCentred(kit, 6, at.limitsLeft, at.limitsRight, kBrightWhite, kGreen, Limits(m, part));
    kit.screen.MoveCursor(7, at.valueCol);
    const bool within = ReadValue(m, record, part, slot);
    kit.screen.CopyPage(0, 2);
    if (within && Confirmed(kit)) return slot;
  }
}

// No round is added, so the count stays; without rounds the slots keep their old values.
void Recompute(Module& m, GolferRecord& record) {
  if (record.totalScores < 1) return;
  // A damaged count beyond the twenty slots counts as twenty.
  record.handicap = ComputeHandicap(m, std::min<int>(record.totalScores, kScoreSlots));
  StoreScoreLists(m, record);
}

// The journal's lines of a saved correction. When both a score and a rating were corrected, the
// score's line tells the record as it stood between the two (the score corrected, the ratings
// not yet): its rating and the handicap it ends at, where the rating's line begins.
std::vector<JournalEntry> CorrectionLines(const GolferRecord& found, const GolferRecord& saved,
                                          std::optional<int> scoreSlot,
                                          std::optional<int> ratingSlot) {
  GolferRecord between = found;
  if (scoreSlot && ratingSlot) {
    between.scores = saved.scores;
    if (saved.totalScores >= 1) {
      ScoreSlots differentials{};
      std::int16_t sum = 0;
      between.handicap =
          Handicap(between.scores, between.ratings, std::min<int>(saved.totalScores, kScoreSlots),
                   differentials, sum);
    }
  }
  std::vector<JournalEntry> lines;
  if (scoreSlot) {
    const GolferRecord& after = ratingSlot ? between : saved;
    lines.push_back(CorrectionEntry(JournalEvent::kScoreCorrection, found, after, *scoreSlot,
                                    found.handicap, after.handicap));
  }
  if (ratingSlot) {
    const GolferRecord& before = scoreSlot ? between : found;
    lines.push_back(CorrectionEntry(JournalEvent::kRatingCorrection, before, saved, *ratingSlot,
                                    before.handicap, saved.handicap));
  }
  return lines;
}

}  // namespace

bool CorrectScores(Module& m, GolferRecord& record) {
  Kit& kit = m.kit;
  for (;;) {
    RecordHold hold;  // from the look-up to the save
    DrawHeader(kit, bar::kCorrect, kTitle);
    if (AskGolferPassword(m).empty()) {
      ShowMessage(kit, msg::kEnterProperPassword);
      return false;
    }
    if (const Found found = LookUpToChange(m, m.currentPassword, record, hold);
        found != Found::kFound) {
      LetGoAtPrompt(m);  // back to the prompt once the message is read
      ShowMessage(kit, found == Found::kInUse ? msg::kRecordInUse : msg::kPasswordNotFound);
      continue;
    }
    ShowRecord(m, record);
    kit.screen.CopyPage(0, 2);
    LoadScoreLists(m, record);
    kit.keyboard.Pause(1);
    DrawBox(kit, 13, 18, 17, 58, kYellow, kGreen, kBlack, " Note: ");
    PutCentred(kit, 14, 18, 58, kLightGreen, kGreen, " S - Change Score(s) Only             ");
    PutCentred(kit, 15, 18, 58, kLightGreen, kGreen, " R - Change Course Rating(s) Only     ");
    PutCentred(kit, 16, 18, 58, kLightGreen, kGreen, " C - Change Score(s)/Course Rating(s) ");
    GetKey(kit);
    if (IsEscOrQ(kit)) return false;
    const std::string choice = kit.lastKey;
    if (choice != "S" && choice != "R" && choice != "C") {
      ShowMessage(kit, msg::kEnterCorrectInformation);
      continue;
    }
    const GolferRecord found = record;
    std::optional<int> scoreSlot;
    std::optional<int> ratingSlot;
    if (choice != "R") scoreSlot = CorrectPart(m, record, Part::kScore);
    if (choice != "S") ratingSlot = CorrectPart(m, record, Part::kRating);
    Recompute(m, record);
    return SaveShownRecord(m, record, kTitle, kSaveBar, [&](const GolferRecord& saved) {
      return CorrectionLines(found, saved, scoreSlot, ratingSlot);
    });
  }
}

}  // namespace bravello
