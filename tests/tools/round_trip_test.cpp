// The helper programs' files as the two modules read them.
#include <gtest/gtest.h>

#include "data/manager_password.h"
#include "harness/club.h"
#include "player/main_menu.h"
#include "tool_bench.h"
#include "tools/nubrik/list_printer.h"
#include "tools/talben/course_module.h"
#include "tools/veskal/settings_editor.h"

namespace bravello::test {
namespace {

constexpr std::uint8_t kCtrlAlt = shift::kCtrl | shift::kAlt;

// Gives the last path component of the program started most recently, or an empty string when none
// was, so a failed comparison prints a readable name. A path without a slash comes back whole,
// since npos + 1 is 0.
std::string StartedName(const Program& p) {
  if (p.machine.started.empty()) return "";
  const std::string& path = p.machine.started.back();
  return path.substr(path.rfind('/') + 1);
}

TEST(RoundTripTest, VeskalsClubNameAndHotKeyReachThePlayersModule) {
  ToolRun veskal("VESKAL");
  WriteDefaultSettings(veskal.dir);
  // Lower-case "g" is typed on purpose: the player's module must answer to the letter G all the
  // same.
  veskal.machine.Type("c").Type("Pine Ridge Golf Club\r").Type("k").Type("g");
  veskal.machine.Type("s").Enter().Esc();
  veskal.Run(SettingsEditorMenu);
  ASSERT_TRUE(veskal.WentToManager()) << veskal.Dump();

  // The second program runs on the directory the first one wrote, so the name and the hot key can
  // only come from the stored settings.
  Program pelwin(kPelwin, veskal.dir);
  std::string welcome;
  std::string message;
  pelwin.machine.Then([&] { welcome = pelwin.Row(7); });
  // The old letter is no hot key any more: the key reaches the menu, which refuses it.
  pelwin.machine.Ext(LetterScanCode('M'), kCtrlAlt).Then([&] { message = pelwin.Row(18); });
  pelwin.machine.Press(Key(' '));
  // Caps Lock is on for this press, so the hot key has to match with the lock state set as well.
  pelwin.machine.Ext(LetterScanCode('G'), kCtrlAlt | shift::kCapsLock);
  pelwin.Run(PlayerMainMenu);
  EXPECT_TRUE(Shows(welcome, "Pine Ridge Golf Club")) << welcome;
  EXPECT_TRUE(Shows(message, "improper selection")) << message;
  EXPECT_EQ(StartedName(pelwin), "MARDEK") << pelwin.Dump();
}

TEST(RoundTripTest, ACourseTalbenAddsFirstIsFoundWithEveryOtherByTheCoursePicker) {
  ToolRun talben("TALBEN");
  WriteDefaultSettings(talben.dir);
  WriteGolfers(talben.dir, {MakeGolfer("ABC", "HOGAN", "BEN", 1)});
  // AAA sorts before each I.D. written here, so the course added last has to come up first in the
  // picker.
  WriteCourses(talben.dir, {MakeCourse("BRV", "The Bravello", {70.3f, 0, 0, 0, 0, 0}),
                            MakeCourse("MID", "Middle Links", {68, 0, 0, 0, 0, 0}),
                            MakeCourse("PINE", "Pine Hollow", {72, 0, 0, 0, 0, 0})});
  // An I.D., a name and then six ratings: 71.2 and five zeros, as many as MakeCourse takes above.
  talben.machine.Type("a")
      .Type("AAA\rAardvark Downs\r")
      .Type("71.2\r0\r0\r0\r0\r0\r")
      .Enter()
      .Esc();
  talben.Run(CourseModuleMenu);
  ASSERT_TRUE(talben.WentToManager()) << talben.Dump();

  // A golfer enters a score in the player's module and pages through the course picker.
  Program pelwin(kPelwin, talben.dir);
  std::vector<std::string> shown;
  std::string message;
  // Runs between keys and keeps 19 characters of the I.D. line. That is room for a four-letter
  // I.D., so AAA, BRV and MID are expected with a blank after them.
  auto look = [&] {
    shown.push_back(pelwin.Text(10, 15, 19));
    if (Shows(pelwin.Row(18), "NO RECORDS")) message = pelwin.Row(18);
  };
  pelwin.machine.Type("r").Type("c").Type("ABC\r").Type("A\r").Type("90\r\r").Then(look);
  // Four steps down over four courses give five views. The fifth must be AAA again, which shows
  // that the picker wraps round and skips no course.
  for (int i = 0; i < 4; ++i) pelwin.machine.Ext(scan::kDown).Then(look);
  pelwin.Run(PlayerMainMenu);
  EXPECT_EQ(message, "");
  EXPECT_EQ(shown, (std::vector<std::string>{" Course I.D. : AAA ", " Course I.D. : BRV ",
                                             " Course I.D. : MID ", " Course I.D. : PINE",
                                             " Course I.D. : AAA "}));
}

TEST(RoundTripTest, EveryHelperProgramAsksForTheManagersPassword) {
  struct Case {
    const char* name;
    MainMenu menu;
    const char* title;
  };
  const Case cases[] = {{"VESKAL", SettingsEditorMenu, "S E T T I N G S"},
                        {"TALBEN", CourseModuleMenu, "C O U R S E S"},
                        {"NUBRIK", ListPrinterMenu, "C A R D   A N D   L I S T"}};
  for (const Case& c : cases) {
    ToolRun refused(c.name);
    WriteDefaultSettings(refused.dir);
    // The password has to be in the club before Run, as the gate is the first screen looked at.
    // PELWIN is made executable because Esc at the gate is expected to start it.
    SetManagerPassword(refused.machine.Posix(), "Fore!2026");
    MakeExecutable(refused.dir, "PELWIN");
    std::string gate;
    refused.machine.Then([&] { gate = refused.Row(9); }).Esc();
    refused.Run(c.menu);
    EXPECT_TRUE(Shows(gate, "M A N A G E R")) << c.name << "\n" << gate;
    EXPECT_EQ(StartedName(refused), "PELWIN") << c.name;

    // Runs the same program on the same directory, so the password set above still holds. This
    // time it is typed and the program's own title must follow.
    ToolRun let(c.name, refused.dir);
    std::string title;
    let.machine.Type("Fore!2026\r").Then([&] { title = let.Row(2); }).Esc();
    let.Run(c.menu);
    EXPECT_TRUE(Shows(title, c.title)) << c.name << "\n" << title;
    EXPECT_TRUE(let.WentToManager()) << c.name;
  }
}

}  // namespace
}  // namespace bravello::test
