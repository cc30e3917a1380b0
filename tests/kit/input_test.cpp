/*
 * Checks the kit's keyboard readers, from single keys to edited lines and the length check, on a
 * scripted machine. Each test queues its keys before Run, because the reader consumes them during
 * that call; afterwards it examines the returned string, the kit's state, the screen cells and the
 * tones. Steps added with Then run between the keys, so they can see text that has changed or gone
 * by the time Run returns.
 */
#include "kit/input.h"

#include <gtest/gtest.h>

#include "harness/kit_fixture.h"

namespace bravello::test {
namespace {

TEST(GetKeyTest, UpperCasesBothCharactersAndLeavesCursorAndColour) {
  struct Case {
    KeyEvent key;
    std::string expected;
  };
  // In braces, std::string{'\0', 80} is a list of two characters, a zero and the scan code. With
  // parentheses it would be zero copies of character 80, an empty string.
  const Case cases[] = {
      {Key('a'), "A"},
      {CharKey(13), "\r"},
      {ExtKey(scan::kDown), std::string{'\0', 80}},
      // Alt+F1 (scan 104) comes back as UP: the second character is upper-cased too.
      {ExtKey(scan::kAltF1, shift::kAlt), std::string{'\0', 72}},
  };
  for (const Case& c : cases) {
    KitBench b;
    b.machine.Press(c.key);
    ASSERT_TRUE(b.Run([&] { GetKey(b.kit); }));
    EXPECT_EQ(b.kit.lastKey, c.expected);
    EXPECT_TRUE(b.kit.screen.Cursor().visible);
    EXPECT_EQ(b.kit.screen.Cursor().row, 3);
    EXPECT_EQ(b.kit.screen.Cursor().col, 1);
    EXPECT_EQ(b.kit.screen.Foreground(), 11);
    EXPECT_EQ(b.kit.screen.Background(), 1);
  }
}

TEST(GetKeyTest, WritesDateAndRunningTimeInTheModulesColour) {
  KitBench b(kPlayersKit);
  std::string secondsSeen;
  b.machine.Then([&] { secondsSeen += b.Text(2, 67, 10); })
      .Idle(2.5)
      .Then([&] { secondsSeen += "|" + b.Text(2, 67, 10); })
      .Press(Key('x'));
  ASSERT_TRUE(b.Run([&] { GetKey(b.kit); }));
  EXPECT_EQ(b.Text(2, 3, 10), " 12/22/26 ");
  // Idle(2.5) takes the display from 10:30:00 to 10:30:02: the half second is dropped.
  EXPECT_EQ(secondsSeen, " 10:30:00 | 10:30:02 ");
  EXPECT_EQ(b.At(2, 3).fg, 11);
  EXPECT_EQ(b.At(2, 3).bg, 0);
}

TEST(ReadersTest, AcceptedSetsDifferByModule) {
  for (const KitProfile* kit : {&kManagersKit, &kPlayersKit}) {
    KitBench b(*kit);
    b.machine.Type("o'neil\r");
    std::string got;
    ASSERT_TRUE(b.Run([&] { got = InputLetters(b.kit); }));
    bool manager = kit == &kManagersKit;
    // The players' set refuses the apostrophe but reads on, so the five letters around it still
    // arrive.
    EXPECT_EQ(got, manager ? "O'NEIL" : "ONEIL");
    // Each refusal sounds the four-note tune.
    EXPECT_EQ(b.machine.tones.size(), manager ? 0U : 4U);
  }
}

TEST(ReadersTest, NumberAndTextSetsAndEcho) {
  KitBench b;
  b.kit.screen.MoveCursor(8, 10);
  b.machine.Type("1.2.-3x\r");
  std::string number;
  ASSERT_TRUE(b.Run([&] { number = InputNumber(b.kit); }));
  // The number set checks characters, not form: points and a minus sign are taken even where they
  // make no number. Only x is refused, and it is not echoed.
  EXPECT_EQ(number, "1.2.-3");
  EXPECT_EQ(b.Text(8, 10, 7), "1.2.-3 ");

  KitBench t;
  t.kit.screen.MoveCursor(8, 10);
  t.machine.Type("ab, 9.'\r");
  std::string text;
  ASSERT_TRUE(t.Run([&] { text = InputText(t.kit, /*masked=*/true); }));
  EXPECT_EQ(text, "AB, 9.'");
  // Masking changes the echo alone: seven stars on the screen, while the caller gets the real text
  // in upper case.
  EXPECT_EQ(t.Text(8, 10, 8), "******* ");
}

TEST(ReadersTest, BackspaceAndEscAreIgnoredSilentlyAndEnterAloneIsEmpty) {
  KitBench b;
  b.kit.screen.MoveCursor(5, 5);
  // Backspace deletes nothing in this reader, so A, B and C all come back; ReadLine below does
  // remove a character.
  b.machine.Type("AB").Press(CharKey(8)).Press(CharKey(27)).Press(ExtKey(scan::kLeft)).Type("C\r");
  std::string got;
  ASSERT_TRUE(b.Run([&] { got = InputLetters(b.kit); }));
  EXPECT_EQ(got, "ABC");
  EXPECT_EQ(b.Text(5, 5, 4), "ABC ");
  EXPECT_EQ(b.machine.tones.size(), 4U);  // only the Left arrow was refused

  KitBench e;
  e.machine.Enter();
  ASSERT_TRUE(e.Run([&] { got = InputText(e.kit); }));
  EXPECT_EQ(got, "");
}

TEST(ReadersTest, YesNoTakesYNOrEnter) {
  struct Case {
    std::string typed;
    std::string expected;
    std::string echo;
  };
  // x is refused, and y then answers without Enter. Enter comes back as "\r", not as "Y", so a
  // caller has to apply its own default.
  const Case cases[] = {{"xy", "Y", "Y"}, {"n", "N", "N"}, {"\r", "\r", " "}};
  for (const Case& c : cases) {
    KitBench b;
    b.kit.screen.MoveCursor(14, 43);
    b.machine.Type(c.typed);
    std::string got;
    ASSERT_TRUE(b.Run([&] { got = InputYesNo(b.kit); }));
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(b.Text(14, 43, 1), c.echo);
  }
}

TEST(ReadLineTest, EditsWithBackspaceAndMasks) {
  KitBench b;
  b.kit.screen.MoveCursor(8, 9);
  b.machine.Type("abx").Press(CharKey(8)).Type("c\r");
  std::string got;
  ASSERT_TRUE(b.Run([&] { got = ReadLine(b.kit, " "); }));
  EXPECT_EQ(got, "abc");  // as typed, not upper-cased
  // The prompt " " fills column 9, so the typed text starts in column 10.
  EXPECT_EQ(b.Text(8, 9, 5), " abc ");
  EXPECT_EQ(b.kit.screen.Cursor().row, 9);
  EXPECT_EQ(b.kit.screen.Cursor().col, 1);

  KitBench m;
  m.kit.screen.MoveCursor(8, 9);
  m.machine.Type("pw1").Press(CharKey(8)).Type("\r");
  ASSERT_TRUE(m.Run([&] { got = ReadLine(m.kit, " ", /*masked=*/true); }));
  EXPECT_EQ(got, "pw");
  EXPECT_EQ(m.Text(8, 9, 4), " ** ");
}

TEST(CheckLengthTest, RefusesTooLongWithBoxAndBlanking) {
  KitBench b;
  b.kit.screen.MoveCursor(8, 10);
  b.kit.screen.WriteText("123456789");
  std::string boxRow;
  // The box is blanked before CheckLength returns, so its row has to be read while it waits for
  // the key.
  b.machine.Then([&] { boxRow = b.Text(17, 7, 58); }).Press(Key('k'));
  ASSERT_TRUE(b.Run([&] { CheckLength(b.kit, 8, 10, "123456789", 8); }));
  EXPECT_TRUE(b.kit.tooLong);
  EXPECT_NE(boxRow.find("Characters EXCEED maximum !  Press any key to continue."),
            std::string::npos);
  EXPECT_EQ(b.kit.lastKey, "K");
  EXPECT_EQ(b.Text(16, 2, 76), std::string(76, ' '));
  EXPECT_EQ(b.Text(18, 2, 76), std::string(76, ' '));
  EXPECT_EQ(b.Text(8, 10, 66), std::string(66, ' '));
  EXPECT_EQ(b.At(8, 10).bg, 1);
  // The bottom row of the shadow stays.
  EXPECT_EQ(b.At(19, 8).ch, 219);
  EXPECT_EQ(b.machine.tones.size(), 4U);

  KitBench ok;
  // Eight characters with a maximum of 8 still fit: nothing is drawn and no key is awaited.
  ASSERT_TRUE(ok.Run([&] { CheckLength(ok.kit, 8, 10, "12345678", 8); }));
  EXPECT_FALSE(ok.kit.tooLong);
  EXPECT_EQ(ok.Row(17), std::string(80, ' '));
}

}  // namespace
}  // namespace bravello::test
