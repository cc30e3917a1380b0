#include "records/scores.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frame/club_watch.h"
#include "frame/module.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "records/course_picker.h"
#include "records/handicap.h"
#include "records/record_view.h"
#include "records/score_lists.h"

namespace bravello {

namespace {

// Row 3 is cleared before each prompt: the score entry has no menu bar of its own.
void ClearMenuBar(Kit& kit) { WriteAt(kit, 3, 3, kLightMagenta, kCyan, std::string(60, ' ')); }

void ShiftSlots(Module& m) {
  for (std::size_t i = kScoreSlots; i >= 2; --i) {
    m.scoreList[i] = m.scoreList[i - 1];
    m.ratingList[i] = m.ratingList[i - 1];
  }
  m.scoreList[1] = 0;
  m.ratingList[1] = 0.0F;
}

// The score prompt, repeated until a score within the limits is typed.
void AskScore(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  Screen& s = kit.screen;
  for (;;) {
    ClearMenuBar(kit);
    DrawBox(kit, 14, 10, 18, 66, kYellow, kGreen, kBlack, "");
    PutCentred(kit, 16, 11, 66, kLightGreen, kGreen,
               " Input adjusted score after correcting for handicap.");
    PutCentred(kit, 15, 12, 46, kBrightWhite, kGreen, SetScoreLimits(m));
    s.MoveCursor(17, 12);
    s.WriteText(" Score: ");
    s.CopyPage(0, 5);
    const std::string typed = InputNumber(kit);
    if (typed.empty()) {
      ShowMessage(kit, msg::kEnterCorrectInformation);
      s.CopyPage(5, 0);
      continue;
    }
    const std::optional<std::int16_t> score = RoundToInt16(ReadNumber(typed));
    if (!score) continue;  // beyond 16 bits: outside the limits
    r.lastScore = *score;
    m.scoreList[1] = *score;
    if (*score < m.scoreLow || *score > m.scoreHigh) continue;
    s.MoveCursor(17, 20);
    s.WriteText(NumberText(*score));
    return;
  }
}

void NoCoursesBox(Kit& kit) {
  DrawBox(kit, 12, 22, 15, 52, kBrightWhite, kBlue, kBlack, "");
  PutCentred(kit, 13, 24, 49, kLightCyan, kBlue, " No courses in data file!");
  PutCentred(kit, 14, 24, 52, kLightCyan, kBlue, " Press any key to continue!");
  GetKey(kit);
}

// The rating prompt, repeated until a rating within the limits is typed; Enter alone shows
// the courses (or says there are none) and asks again.
void AskRating(Module& m, GolferRecord& r) {
  Kit& kit = m.kit;
  Screen& s = kit.screen;
  for (;;) {
    ClearMenuBar(kit);
    DrawBox(kit, 14, 10, 19, 66, kYellow, kGreen, kBlack, "");
    PutCentred(kit, 16, 12, 66, kLightGreen, kGreen,
               " View existing courses by pressing <Enter>, or ");
    PutCentred(kit, 17, 12, 64, kLightGreen, kGreen,
               " input new course rating, or default value: " + m.settings.defaultRating);
    PutCentred(kit, 15, 12, 46, kBrightWhite, kGreen, SetRatingLimits(m));
    s.MoveCursor(18, 12);
    s.WriteText(" Course Rating: ");
    const std::string typed = InputNumber(kit);
    if (typed.empty()) {
      FollowCourseFile(m);  // the courses there are now, also those added meanwhile
      if (m.courseCount != 0) {
        // The picker leaves its last screen on page 1 when it is left with Esc or Q; after a
        // failed look-up page 1 is as it was (the course last viewed, or whatever was saved
        // there before), and that is the screen the prompt comes back over.
        CoursePicker(m, m.courseBuffer);
        s.CopyPage(1, 0);
        s.SetCursorVisible(false);
      } else {
        NoCoursesBox(kit);
      }
      continue;
    }
    const auto rating = static_cast<float>(ReadNumber(typed));
    r.lastRating = rating;
    m.ratingList[1] = rating;
    if (!(rating >= static_cast<float>(m.ratingLow) && rating <= static_cast<float>(m.ratingHigh)))
      continue;
    s.MoveCursor(18, 28);
    s.WriteText(NumberText(rating));
    return;
  }
}

// "Another score?"; Enter counts as Y. True for Y.
bool AskAnother(Kit& kit) {
  DrawBox(kit, 12, 23, 15, 51, kYellow, kMagenta, kBlack, "");
  PutCentred(kit, 13, 25, 51, kLightGreen, kMagenta, " Enter another Score...");
  PutCentred(kit, 14, 25, 41, kLightGreen, kMagenta, " (*Y or N) ? ");
  PutCentred(kit, 14, 28, 31, kBrightWhite, kMagenta, "*Y");
  kit.screen.MoveCursor(14, 43);
  std::string answer = InputYesNo(kit);
  if (answer == keycode::kCr) answer = "Y";
  kit.screen.MoveCursor(14, 43);
  kit.screen.WriteText(answer);
  kit.keyboard.Pause(1);
  return answer == "Y";
}

void ResultBox(Kit& kit, float handicap, int count) {
  DrawBox(kit, 13, 12, 15, 64, kYellow, kBrown, kBlack, "");
  WriteAt(kit, 14, 14, kLightCyan, kBrown, FormatMask("Current Handicap is: ##.##", handicap));
  WriteAt(kit, 14, 42, kLightCyan, kBrown, "Total Scores are: " + NumberText(count));
  kit.keyboard.Pause(2);
}

}  // namespace

void EnterScores(Module& m, GolferRecord& r, std::vector<RoundEntered>* rounds) {
  Kit& kit = m.kit;
  LoadScoreLists(m, r);
  int count = std::clamp<int>(r.totalScores, 0, kScoreSlots);
  for (;;) {
    m.differentialSum = 0;
    ShiftSlots(m);
    AskScore(m, r);
    AskRating(m, r);
    const bool another = AskAnother(kit);
    count = std::min(count + 1, kScoreSlots);
    const float handicap = ComputeHandicap(m, count);
    if (rounds) rounds->push_back({m.scoreList[1], m.ratingList[1], r.handicap, handicap});
    r.handicap = handicap;
    r.totalScores = static_cast<std::int16_t>(count);
    ResultBox(kit, handicap, count);
    StoreScoreLists(m, r);
    DrawHeader(kit, bar::kNone, "C H A N G E   R E C O R D S");
    kit.screen.SetColour(kLightCyan, kBlue);
    ShowRecord(m, r);
    kit.screen.CopyPage(0, 4);
    if (!another) return;
  }
}

}  // namespace bravello
