/*
 * Runs a program's main menu headlessly and copies its screen, for comparison with a real
 * terminal.
 */
#include "first_page.h"

#include "harness/club.h"
#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "player/main_menu.h"

namespace bravello::test {

std::string ProgramPath(const std::string& name) {
  return std::string(BRAVELLO_PROGRAM_DIR) + "/" + name;
}

bool IsClock(int row, int col) {
  return row == 2 && ((col >= 3 && col <= 12) || (col >= 67 && col <= 76));
}

TextPage FirstPage(const Profile& program, const TempDir& dir) {
  TextPage page;
  Program p(program, dir);
  p.machine.Then([&] { page = p.Screen(); });
  // The profile is recognised by address, so a copy of kMardek would get the player's menu.
  p.Run(&program == &kMardek ? MainMenu(ManagerMainMenu) : MainMenu(PlayerMainMenu));
  return page;
}

Club::Club() { WriteDefaultSettings(dir); }

}  // namespace bravello::test
