// Correcting a stored score or course rating, from the manager's menu and from browse.
#include <gtest/gtest.h>

#include "manager_fixture.h"
#include "records/handicap.h"

namespace bravello::test {
namespace {

// Score and course rating of each round. They fill slots 1 to 3, and slots are counted from 1 on
// the screen and in the record's arrays alike; the tests use slot 5 as an empty one.
const std::vector<std::pair<int, float>> kRounds = {{40, 35.0F}, {42, 35.5F}, {44, 36.0F}};

// The golfer JO with three 9-hole rounds, alone in a club of that many holes.
GolferRecord Jo() { return WithRounds(Golfer("JO"), kRounds); }

// The manager's menu, R and the password.
void StartCorrection(HeadlessMachine& machine, std::string_view password = "jo") {
  // Leaves the script at the choice between S, R and C, where each test goes on with its own keys.
  // The password is typed in lower case and still finds JO.
  machine.Press(Key('C')).Press(Key('R')).Type(password).Enter();
}

// Runs the script and returns JO as the golfer file holds it afterwards.
GolferRecord Stored(Program& p) {
  // The whole script must be queued before this call. It needs no keys to quit the program, as Run
  // also returns when the script has run out.
  p.Run(ManagerMainMenu);
  std::vector<GolferRecord> golfers = ReadGolfers(p.dir);
  // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is only recorded
  // here, and the next line avoids reading from an empty list.
  EXPECT_EQ(golfers.size(), 1U);
  return golfers.empty() ? GolferRecord{} : golfers[0];
}

// Uses the program's own Handicap, so the tests check that a correction recalculates from the
// corrected slots, not that the formula is right. The differentials and the sum are by-products
// that are thrown away.
float HandicapOf(const GolferRecord& r) {
  ScoreSlots differentials{};
  std::int16_t sum = 0;
  return Handicap(r.scores, r.ratings, r.totalScores, differentials, sum);
}

TEST(CorrectScores, ValuesAtTheLimitsAreTakenAndThoseBeyondAskAgain) {
  struct Case {
    const char* holes;
    char choice;          // S or R
    const char* refused;  // typed first, brings the prompt back
    const char* taken;
    float value;
  };
  // Each refused value lies just beyond a limit and the taken one on it: for 9 holes scores run
  // from 28 to 68 and ratings from 26 to 44, for 18 holes from 54 to 134 and from 64 to 84.
  const Case cases[] = {
      {"9", 'S', "27", "28", 28},     {"9", 'S', "69", "68", 68},
      {"18", 'S', "135", "134", 134}, {"18", 'S', "53", "54", 54},
      {"9", 'R', "25.9", "26.0", 26}, {"9", 'R', "44.1", "44", 44},
      {"18", 'R', "84.5", "84", 84},  {"18", 'R', "63.9", "64", 64},
      {"27", 'S', "135", "134", 134},  // a setting of neither: the 18-hole limits
      {"9", 'S', "99999", "30", 30},   // beyond 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.holes) + " " + c.choice + " " + c.refused);
    Program p(kMardek);
    MakeClubWithHoles(p.dir, c.holes, {Jo()});
    StartCorrection(p.machine);
    p.machine.Press(Key(c.choice)).Type("2").Enter();
    // The refused value brings the same prompt back without a box to dismiss, so the next value
    // follows directly. The second Enter after it accepts the default Y at the confirmation, and S
    // saves.
    p.machine.Type(c.refused).Enter().Type(c.taken).Enter().Enter().Press(Key('S'));
    GolferRecord r = Stored(p);
    GolferRecord want = Jo();
    if (c.choice == 'S') {
      want.scores[2] = static_cast<std::int16_t>(c.value);
      // The last score becomes the corrected one although slot 2 was corrected and slot 3 holds a
      // round too.
      EXPECT_EQ(r.lastScore, c.value);
    } else {
      want.ratings[2] = c.value;
      EXPECT_EQ(r.lastRating, c.value);
    }
    EXPECT_EQ(r.scores, want.scores);
    EXPECT_EQ(r.ratings, want.ratings);
    EXPECT_EQ(r.handicap, HandicapOf(want));
  }
}

TEST(CorrectScores, SlotNumbersRoundHalfToEvenAndOutOfRangeAsksAgain) {
  struct Case {
    std::vector<std::string> typed;  // the last one is taken
    int slot;
  };
  // 2.5 goes to 2 and 3.5 to 4, both to the even neighbour. 0, 21, -1 and an empty entry each ask
  // again until 1 is taken.
  const Case cases[] = {{{"2.5"}, 2}, {{"3.5"}, 4}, {{"0", "21", "-1", "", "1"}, 1}, {{"4.4"}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.back());
    Program p(kMardek);
    // Five filled slots, so that a number rounded the wrong way, such as 2.5 to 3, would still hit
    // a round and show as a change in the wrong slot.
    GolferRecord five =
        WithRounds(Golfer("JO"), {{40, 35}, {41, 35}, {42, 35}, {43, 35}, {44, 35}});
    MakeClubWithHoles(p.dir, "9", {five});
    StartCorrection(p.machine);
    p.machine.Press(Key('S'));
    for (const std::string& t : c.typed) p.machine.Type(t).Enter();
    p.machine.Type("60").Enter().Enter().Press(Key('S'));
    GolferRecord r = Stored(p);
    five.scores[static_cast<std::size_t>(c.slot)] = 60;
    EXPECT_EQ(r.scores, five.scores);
  }
}

TEST(CorrectScores, AnEmptySlotGivesMessageEightAndNoRoundsMessageTen) {
  struct Case {
    GolferRecord golfer;
    char choice;
    const char* message;
  };
  GolferRecord none = Golfer("JO");
  GolferRecord zeroRating = WithRounds(Golfer("JO"), {{40, 0.5F}});
  // JO has rounds but nothing in slot 5, which gives the first message. The golfer without rounds
  // gets the second, and so does the one whose only rating is 0.5, which counts as no rating.
  const Case cases[] = {
      {Jo(), 'S', "You have made an improper selection !"},
      {Jo(), 'R', "You have made an improper selection !"},
      {none, 'S', "Changes to empty areas are not allowed !"},
      {zeroRating, 'R', "Changes to empty areas are not allowed !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.choice) + c.message);
    Program p(kMardek);
    MakeClubWithHoles(p.dir, "9", {c.golfer});
    std::string before = p.dir.Read("ITEM.001");
    std::string message, prompt;
    StartCorrection(p.machine);
    // The message is read while its box is still waiting; the space that follows closes it.
    p.machine.Press(Key(c.choice)).Type("5").Enter().Then([&] { message = MessageLine(p); });
    p.machine.Press(Key(' ')).Idle(2).Then([&] { prompt = p.Text(6, 15, 20); });
    // Only a trapped key leaves the slot prompt.
    p.machine.Ext(scan::kF10);
    p.Run(ManagerMainMenu);
    EXPECT_EQ(message, c.message);
    EXPECT_NE(prompt.find("Enter # of"), std::string::npos) << prompt;
    // The raw bytes are compared, so even a rewrite that altered something outside the scores
    // would be found.
    EXPECT_EQ(p.dir.Read("ITEM.001"), before);
  }
}

TEST(CorrectScores, NAtTheConfirmationAsksForTheSameSlotAgain) {
  Program p(kMardek);
  MakeClubWithHoles(p.dir, "9", {Jo()});
  std::string confirm;
  StartCorrection(p.machine);
  p.machine.Press(Key('S')).Type("3").Enter().Type("50").Enter();
  p.machine.Then([&] { confirm = p.Text(14, 23, 30); });
  // After N the script types 51 at once, without a slot number: the program is back at the value
  // for slot 3, not at the slot prompt. The 50 entered before must leave no trace.
  p.machine.Press(Key('N')).Type("51").Enter().Enter().Press(Key('S'));
  GolferRecord r = Stored(p);
  EXPECT_EQ(confirm, "  Is this correct (*Y or N)   ");
  GolferRecord want = Jo();
  want.scores[3] = 51;
  EXPECT_EQ(r.scores, want.scores);
  EXPECT_EQ(r.lastScore, 51);
}

TEST(CorrectScores, ChoiceCCorrectsAScoreThenARatingInAnotherSlot) {
  Program p(kMardek);
  MakeClubWithHoles(p.dir, "9", {Jo()});
  std::string scorePrompt, ratingPrompt, saveBar;
  StartCorrection(p.machine);
  p.machine.Press(Key('c')).Idle(2).Then([&] { scorePrompt = p.Text(6, 16, 39); });
  // The score part ends with its own confirmation, and only then does the rating part ask for a
  // slot. Both corrections stay unsaved until the single S at the end.
  p.machine.Type("1").Enter().Type("30").Enter().Press(Key('y'));
  p.machine.Idle(3).Then([&] { ratingPrompt = p.Text(6, 16, 42); });
  p.machine.Type("3").Enter().Type("38.5").Enter().Enter();
  p.machine.Idle(2).Then([&] { saveBar = p.Text(3, 3, 11); }).Press(Key('S'));
  GolferRecord r = Stored(p);
  EXPECT_EQ(scorePrompt, " Enter # of Golf Score to be corrected:");
  EXPECT_EQ(ratingPrompt, " Enter # of Course Rating to be corrected:");
  EXPECT_EQ(saveBar, "Save record");
  GolferRecord want = Jo();
  want.scores[1] = 30;
  want.ratings[3] = 38.5F;
  want.lastScore = 30;
  want.lastRating = 38.5F;
  // Has to come after the slot changes above, since it is calculated from them.
  want.handicap = HandicapOf(want);
  // Comparing the whole record also proves that no other field was touched.
  EXPECT_EQ(r, want);
}

TEST(CorrectScores, EscOrQAtTheSaveStepLeavesTheFileAsItWas) {
  for (char leave : {'\x1b', 'Q'}) {
    Program p(kMardek);
    MakeClubWithHoles(p.dir, "9", {Jo()});
    std::string before = p.dir.Read("ITEM.001");
    StartCorrection(p.machine);
    p.machine.Press(Key('S')).Type("1").Enter().Type("30").Enter().Enter();
    // X is no answer at the save step and is passed over, so the key after it still decides.
    p.machine.Press(Key('X')).Press(Key(leave)).Press(Key('S'));  // S now is the main menu's
    p.Run(ManagerMainMenu);
    EXPECT_EQ(p.dir.Read("ITEM.001"), before) << leave;
  }
}

TEST(CorrectScores, WithoutACountTheSlotsStayAndOnlyTheLastScoreChanges) {
  Program p(kMardek);
  GolferRecord damaged = Jo();
  // The slots keep their rounds, but the count says there are none. The correction is accepted all
  // the same, yet slots and handicap stay as they were and only lastScore becomes 30.
  damaged.totalScores = 0;
  MakeClubWithHoles(p.dir, "9", {damaged});
  StartCorrection(p.machine);
  p.machine.Press(Key('S')).Type("1").Enter().Type("30").Enter().Enter().Press(Key('S'));
  GolferRecord r = Stored(p);
  GolferRecord want = damaged;
  want.lastScore = 30;
  EXPECT_EQ(r, want);
}

TEST(CorrectScores, PasswordPromptMessages) {
  struct Case {
    const char* typed;
    const char* message;
    const char* titleAfter;
  };
  // An empty password leads back to the main menu, while an unknown one stays on the correction
  // screen and asks again. The title after the message tells the two apart.
  const Case cases[] = {
      {"", "You MUST enter a proper password !", "M A I N   M E N U"},
      {"NOBODY", "Your  PASSWORD  was not found !  Try again !", "C O R R E C T   R E C O R D S"},
  };
  for (const Case& c : cases) {
    Program p(kMardek);
    MakeClubWithHoles(p.dir, "9", {Jo()});
    std::string message, box, title;
    // Spelled out instead of calling StartCorrection, because the password box must be read before
    // anything is typed.
    p.machine.Press(Key('C')).Press(Key('R')).Then([&] { box = p.Text(7, 8, 28); });
    p.machine.Type(c.typed).Enter().Then([&] { message = MessageLine(p); }).Press(Key(' '));
    p.machine.Idle(1).Then([&] { title = p.Text(2, 14, 53); });
    p.Run(ManagerMainMenu);
    EXPECT_EQ(box, " Please Enter User Password ");
    EXPECT_EQ(message, c.message);
    EXPECT_NE(title.find(c.titleAfter), std::string::npos) << title;
  }
}

TEST(CorrectScores, AnotherChoiceGivesMessageOneAndStartsAgain) {
  Program p(kMardek);
  MakeClubWithHoles(p.dir, "9", {Jo()});
  std::string message, note;
  StartCorrection(p.machine);
  p.machine.Idle(2).Then([&] {
    // Joins the three rows with "|" so that one comparison covers the whole list of choices.
    for (int row = 14; row <= 16; ++row) note += p.Text(row, 19, 38) + "|";
  });
  p.machine.Press(Key('X')).Then([&] { message = MessageLine(p); }).Press(Key(' '));
  // Asked for the password again: this time the correction is made.
  p.machine.Type("JO").Enter().Press(Key('S')).Type("1").Enter().Type("30").Enter().Enter();
  p.machine.Press(Key('S'));
  GolferRecord r = Stored(p);
  EXPECT_EQ(note,
            " S - Change Score(s) Only             | R - Change Course Rating(s) Only     |"
            " C - Change Score(s)/Course Rating(s) |");
  EXPECT_EQ(message, "You must enter the correct information !");
  EXPECT_EQ(r.scores[1], 30);
}

TEST(CorrectScores, TheScoreLimitsLineOfEachHoleSetting) {
  // Both lines are 31 characters wide; "68" is followed by a blank where "134" has its third
  // digit.
  for (auto [holes, line] : {std::pair{"9", " Limits ->  Low: 28   High: 68 "},
                             std::pair{"18", " Limits ->  Low: 54   High: 134"}}) {
    Program p(kMardek);
    MakeClubWithHoles(p.dir, holes, {Jo()});
    std::string shown;
    StartCorrection(p.machine);
    p.machine.Press(Key('S')).Type("1").Enter().Then([&] { shown = p.Text(6, 19, 31); });
    // The script stops at the score prompt, so nothing is saved and only the captured line is
    // checked.
    p.Run(ManagerMainMenu);
    EXPECT_EQ(shown, line);
  }
}

// Browse with two golfers, AL and JO; C at the first, AL, corrects JO.
TEST(CorrectScores, FromBrowseASavedCorrectionOfAnotherGolferRestartsAtTheFirst) {
  Program p(kMardek);
  GolferRecord al = WithRounds(Golfer("AL"), kRounds);
  // The file holds JO before AL, while browse shows AL first, so record numbers on the screen are
  // not positions in the file.
  MakeClubWithHoles(p.dir, "9", {Jo(), al});
  std::string positionAfter, passwordAfter, abandonedPosition;
  p.machine.Press(Key('C')).Press(Key('B')).Press(Key('C')).Type("JO").Enter();
  p.machine.Press(Key('S')).Type("2").Enter().Type("30").Enter().Enter().Press(Key('S'));
  p.machine.Then([&] {
    positionAfter = p.Text(22, 28, 24);
    passwordAfter = p.Text(6, 8, 16);
  });
  // An abandoned correction goes on at the same position.
  p.machine.Ext(scan::kPgDn).Press(Key('C')).Type("AL").Enter();
  // Esc at the choice between S, R and C abandons the correction. Nothing was saved, so browse
  // stays at record 2 instead of going back to 1.
  p.machine.Press(Key(27)).Then([&] { abandonedPosition = p.Text(22, 28, 24); });
  p.Run(ManagerMainMenu);
  EXPECT_EQ(positionAfter, " Record Number:  1 of  2");
  EXPECT_EQ(passwordAfter, " Password   : AL");
  EXPECT_EQ(abandonedPosition, " Record Number:  2 of  2");
  std::vector<GolferRecord> golfers = ReadGolfers(p.dir);
  ASSERT_EQ(golfers.size(), 2U);
  // The file keeps its order: AL is still second and unchanged, and the new score is in JO's
  // record.
  EXPECT_EQ(golfers[1], al);
  EXPECT_EQ(golfers[0].scores[2], 30);
}

}  // namespace
}  // namespace bravello::test
