// Loading the settings at start-up: the hot key defined as soon as its field is decoded, and a
// file that fails part way.
#include <gtest/gtest.h>

#include "counting_menu.h"
#include "data/settings.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"

namespace bravello::test {
namespace {

constexpr std::uint8_t kCtrlAlt = shift::kCtrl | shift::kAlt;

// The default settings with hot-key letter A and one stored value emptied.
void WriteSettingsEmptying(const TempDir& dir, int field) {
  Settings s = DefaultSettings();
  s.hotKeyLetter = 'A';
  RawSettings raw = EncodeSettings(s).value();
  raw[static_cast<std::size_t>(field)] = "";
  dir.Write("ITEM.003", SettingsFileText(raw));
}

TEST(SettingsLoadTest, AFailureAfterTheHotKeyLetterKeepsTheHotKey) {
  Program p(kMardek);
  WriteSettingsEmptying(p.dir, 10);
  CountingMenu menu;
  std::string errorRow;
  p.machine.Then([&] { errorRow = p.Row(10); });
  p.machine.Press(Key(' '));
  p.machine.Ext(LetterScanCode('A'), kCtrlAlt);
  p.Run(std::ref(menu));
  EXPECT_NE(errorRow.find("error #:  62"), std::string::npos) << errorRow;
  EXPECT_EQ(menu.entries, 2);  // after the error screen, and after the hot key
  EXPECT_TRUE(menu.keys.empty());
  // Decoded up to the failure.
  EXPECT_EQ(p.module.settings.clubName, "The Bravello");
  EXPECT_EQ(p.module.settings.hotKeyLetter, 'A');
  EXPECT_EQ(p.module.settings.noticeText, "");
}

TEST(SettingsLoadTest, AFailureBeforeTheHotKeyLetterLeavesTheManagerWithoutHotKey) {
  Program p(kMardek);
  WriteSettingsEmptying(p.dir, 4);
  CountingMenu menu;
  p.machine.Press(Key(' '));
  p.machine.Ext(LetterScanCode('A'), kCtrlAlt).Ext(LetterScanCode('M'), kCtrlAlt);
  p.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 1);
  ASSERT_EQ(menu.keys.size(), 2U);  // neither key was taken by a trap
  EXPECT_EQ(p.module.settings.hotKeyLetter, 0);
}

}  // namespace
}  // namespace bravello::test
