/*
 * Checks the kit's message and help boxes as text, colours, sound and key handling. ShowMessage
 * repeats its tune and changes colour until a key arrives, so the tests script that key and take
 * measurements during or after the wait. ShowMessageOver must also put back the screen it covered,
 * while ShowHelp draws its box and returns without a key.
 */
#include "kit/messages.h"

#include <gtest/gtest.h>

#include "harness/kit_fixture.h"
#include "kit/screen.h"

namespace bravello::test {
namespace {

// The tune is A to G twice, in two octaves: 14 tones for one playing. The tests divide by this
// number to count passes.
constexpr std::size_t kMessageTuneTones = 14;

TEST(ShowMessageTest, TextsAndColoursOfEachModule) {
  for (const KitProfile* kit : {&kManagersKit, &kPlayersKit}) {
    KitBench b(*kit);
    b.machine.Press(Key('x'));
    ASSERT_TRUE(b.Run([&] { ShowMessage(b.kit, 6); }));
    EXPECT_EQ(b.Text(18, 18, 39), " There are NO RECORDS in the database !");
    EXPECT_EQ(b.Text(19, 25, 28), " Press any key to continue. ");
    // The text colour changes from pass to pass, so only its range can be checked, not one fixed
    // value.
    int fg = b.At(18, 19).fg;
    EXPECT_GE(fg, 9);
    EXPECT_LE(fg, 15);
    EXPECT_EQ(b.At(19, 26).fg, fg);  // both lines change colour together
    bool manager = kit == &kManagersKit;
    EXPECT_EQ(b.At(18, 19).bg, manager ? 0 : 4);
    EXPECT_EQ(b.At(17, 10).fg, manager ? 12 : 14);
    EXPECT_EQ(b.At(18, 66).fg, manager ? 6 : 0);  // shadow colour
    EXPECT_EQ(b.kit.screen.Foreground(), 11);
    EXPECT_EQ(b.kit.screen.Background(), 1);
  }
}

TEST(ShowMessageTest, WaitingKeyEndsAfterOnePassAndOneTune) {
  KitBench b;
  // A known value is put in first, so that a key stored by ShowMessage would show up as a change.
  b.kit.lastKey = "A";
  b.machine.Press(CharKey(13));
  ASSERT_TRUE(b.Run([&] { ShowMessage(b.kit, 8); }));
  EXPECT_EQ(b.machine.tones.size(), kMessageTuneTones);
  EXPECT_EQ(b.kit.lastKey, "A");  // the key is consumed, not left in LastKey
  EXPECT_TRUE(b.machine.ScriptDone());
}

TEST(ShowMessageTest, WithoutAKeyThePassesArePacedByTheTune) {
  KitBench b;
  std::vector<int> colours;
  b.machine.Idle(2.0).Press(Key('x'));
  ASSERT_TRUE(b.Run([&] { ShowMessage(b.kit, 1); })) << b.lastFailure;
  // Whole playings only: the division drops the tones of an incomplete one.
  std::size_t playings = b.machine.tones.size() / kMessageTuneTones;
  // One playing lasts 14 x 12.5 ms; the queue holds two, so in 2 s about 2 / 0.175 + 2.
  EXPECT_GE(playings, 12U);
  EXPECT_LE(playings, 15U);
  // The tones follow one another without overlap.
  for (std::size_t i = 1; i < b.machine.tones.size(); ++i) {
    const SoundedTone& prev = b.machine.tones[i - 1];
    EXPECT_GE(b.machine.tones[i].start, prev.start + prev.tone.micros);
  }
}

TEST(ShowMessageTest, OverAScreenThatComesBackAsItWas) {
  for (const KitProfile* profile : {&kManagersKit, &kPlayersKit}) {
    KitBench b(*profile);
    DrawBox(b.kit, 10, 5, 22, 70, kYellow, kGreen, kBlack, " Note: ");
    PutCentred(b.kit, 18, 5, 70, kBrightWhite, kGreen, " a line the message box covers ");
    // Colours, cursor position and visibility all differ from the bench's usual state, so a
    // function that merely reset them to that state would fail the checks below.
    b.kit.screen.SetColour(kLightMagenta, kCyan);
    b.kit.screen.MoveCursor(19, 33);
    b.kit.screen.SetCursorVisible(false);
    // This has to be a copy, not a reference: the live page is drawn over and must be compared
    // with its earlier content.
    const TextPage before = b.kit.screen.Page(0);
    std::string shown;
    b.machine.Then([&] { shown = b.Row(18); }).Press(Key(' '));
    ASSERT_TRUE(b.Run([&] { ShowMessageOver(b.kit, msg::kJournalNotWritten); }));
    EXPECT_NE(shown.find(" The journal ITEM.005 cannot be written !"), std::string::npos) << shown;
    EXPECT_TRUE(b.kit.screen.Page(0) == before);
    EXPECT_EQ(b.kit.screen.Cursor(), (CursorState{19, 33, false}));
    EXPECT_EQ(b.kit.screen.Foreground(), kLightMagenta);
    EXPECT_EQ(b.kit.screen.Background(), kCyan);
  }
}

TEST(ShowHelpTest, UnknownCodeAndModuleTexts) {
  KitBench b;
  // Called without Run and without a scripted key, because help only draws.
  ShowHelp(b.kit, 7);
  EXPECT_EQ(b.Text(18, 16, 48), " There is no Help available for that function ! ");
  EXPECT_EQ(b.Text(17, 8, 63), std::string(63, ' '));
  EXPECT_EQ(b.Text(16, 9, 12), "\xdd H E L P : ");
  EXPECT_EQ(b.At(18, 17).fg, 10);

  KitBench p(kPlayersKit);
  ShowHelp(p.kit, 5);
  EXPECT_NE(p.Row(17).find(" Please enter your proper last name."), std::string::npos);
  EXPECT_NE(p.Row(18).find(" Maximum characters allowed - 18 !"), std::string::npos);
  EXPECT_TRUE(p.machine.ScriptDone());
}

}  // namespace
}  // namespace bravello::test
