// The suite's helper programs started from the manager's module in a pseudo-terminal.
#include <gtest/gtest.h>

#include "data/settings.h"
#include "harness/club.h"
#include "harness/headless_machine.h"
#include "platform/posix_filesystem.h"
#include "pty_session.h"

namespace bravello::test {
namespace {

const std::string kProgramDir = BRAVELLO_PROGRAM_DIR;

// CUPS_SERVER names a socket inside the club's temporary directory that these tests never create,
// and the other variables are passed empty, so a printer set up on the host machine has no part in
// the session.
std::vector<std::string> NoPrinter(const TempDir& dir) {
  return {"CUPS_SERVER=" + dir.File("no-cupsd.sock"),
          "BRAVELLO_PRINTER_DEVICE=", "LPDEST=", "PRINTER="};
}

// One session spans the whole test while the program in it changes: Executable() must name VESKAL
// once the editor is up and MARDEK again after Esc, with the session still alive.
TEST(ToolsEndToEnd, SettingsEditorFromTheManagersMenuAndBack) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/MARDEK", club.Path(), NoPrinter(club));
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
  s.Type("s");
  ASSERT_TRUE(s.WaitForRow(2, "S E T T I N G S   E D I T O R")) << s.Screen();
  // Checked only after the editor's title has been awaited, because this check does not poll: made
  // right after the key, it could still find MARDEK.
  EXPECT_NE(s.Executable().find("VESKAL"), std::string::npos) << s.Executable();
  ASSERT_TRUE(s.WaitForRow(6, "Club Name         : The Bravello")) << s.Screen();

  // The club's name changed and saved, then Esc goes back to the manager's main menu.
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(15, "Club name:")) << s.Screen();
  s.Type("Heron Bay\r");
  // The new name shows here before anything is saved, so this row proves the edit only; the file
  // is checked at the end.
  ASSERT_TRUE(s.WaitForRow(6, "Club Name         : Heron Bay")) << s.Screen();
  s.Type("s");
  ASSERT_TRUE(s.WaitForRow(16, "Write these settings to ITEM.003 ? (*Y or N)")) << s.Screen();
  s.Type("y");
  ASSERT_TRUE(s.WaitForRow(22, "The settings are saved.")) << s.Screen();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  EXPECT_NE(s.Executable().find("MARDEK"), std::string::npos) << s.Executable();
  EXPECT_FALSE(s.Ended());

  // The file itself is decoded, not the screen, and only after the saved message has appeared, so
  // the read cannot run ahead of the write.
  PosixFileSystem files(club.Path());
  Settings after;
  DecodeSettings(ReadSettingsValues(files.ReadAll("ITEM.003")), after);
  EXPECT_EQ(after.clubName, "Heron Bay");
}

// Each key is sent only after the title of the screen it is meant for has appeared, so a slow
// change of program cannot hand it to the previous one.
TEST(ToolsEndToEnd, CourseModuleAndListPrinterStartAndLeave) {
  TempDir club;
  WriteDefaultSettings(club);
  PtySession s(kProgramDir + "/MARDEK", club.Path(), NoPrinter(club));
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  s.Type("r");
  ASSERT_TRUE(s.WaitForRow(2, "C O U R S E S")) << s.Screen();
  EXPECT_NE(s.Executable().find("TALBEN"), std::string::npos) << s.Executable();
  s.Send("\x1b[21~");  // F10
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  s.Type("c");
  ASSERT_TRUE(s.WaitForRow(2, "M A N A G E R ' S    M E N U")) << s.Screen();
  s.Type("p");
  ASSERT_TRUE(s.WaitForRow(2, "C A R D   A N D   L I S T   P R I N T E R")) << s.Screen();
  s.Type("l");
  ASSERT_TRUE(s.WaitForRow(2, "P R I N T   T H E   M E M B E R   L I S T")) << s.Screen();
  // Leaving takes two steps: this q returns from the member list to the printer's own menu, the
  // next from there to the main menu.
  s.Type("q");
  ASSERT_TRUE(s.WaitForRow(2, "C A R D   A N D   L I S T   P R I N T E R")) << s.Screen();
  s.Type("q");
  ASSERT_TRUE(s.WaitForRow(3, "Continue  Player Module  Course Module")) << s.Screen();
  EXPECT_FALSE(s.Ended());
}

}  // namespace
}  // namespace bravello::test
