#include "scenes.h"

#include <functional>

#include "harness/scenario.h"
#include "manager/main_menu.h"
#include "new_club.h"
#include "platform/posix_filesystem.h"
#include "player/main_menu.h"

namespace bravello::pictures {

namespace {

using test::HeadlessMachine;
using test::Program;

// One program over a fresh demo club, run by a script of keys; Shoot takes the screen as the
// program shows it at its next wait.
class Session {
 public:
  Session(const Profile& program, Pictures& out) : program_(program), out_(out), p_(program) {
    PosixFileSystem files(p_.dir.Path());
    tool::WriteNewClub(files, /*demo=*/true);
  }

  HeadlessMachine& Keys() { return p_.machine; }

  // The shot must show `expected` on `row`, so that a script gone astray is noticed.
  Session& Shoot(const std::string& name, int row, const std::string& expected) {
    Keys().Then([this, name, row, expected] {
      Shot shot{name, p_.machine.lastPage, p_.machine.lastCursor};
      if (test::RowText(shot.page, row).find(expected) == std::string::npos) {
        out_.faults.push_back(name + ": row " + std::to_string(row) + " lacks \"" + expected +
                              "\":\n" + test::PageDump(shot.page));
      }
      out_.shots.push_back(std::move(shot));
    });
    return *this;
  }

  void Run() {
    if (&program_ == &kMardek) {
      p_.Run(ManagerMainMenu);
    } else {
      p_.Run(PlayerMainMenu);
    }
    if (!p_.machine.ScriptDone()) out_.faults.push_back("a script ended early: " + p_.exhaustedWhy);
  }

  [[nodiscard]] const std::string& Printed() const { return p_.machine.printed; }

 private:
  const Profile& program_;
  Pictures& out_;
  Program p_;
};

void Manager(Pictures& out) {
  Session s(kMardek, out);
  s.Shoot("manager-main-menu", 2, "M A I N   M E N U");
  s.Keys().Type("c");
  s.Shoot("managers-menu", 2, "M A N A G E R ' S    M E N U");
  s.Keys().Type("b");
  s.Shoot("browse", 2, "B R O W S E   R E C O R D S");
  s.Run();
}

void Player(Pictures& out) {
  Session s(kPelwin, out);
  s.Shoot("player-main-menu", 2, "M A I N   M E N U");
  s.Keys().Type("r");
  s.Shoot("players-menu", 2, "P L A Y E R ' S   M E N U");
  s.Keys().Type("v").Type("eagle").Enter();
  s.Shoot("golfer-record", 6, "Last Name");
  s.Keys().Type("p");
  s.Shoot("print-choice", 6, "To print the golf list:");
  s.Keys().Type("e");
  s.Shoot("after-printing", 2, "P L A Y E R ' S   M E N U");
  s.Run();
  out.printout = s.Printed();
  if (out.printout.empty()) out.faults.push_back("the player's module printed nothing");
  std::erase_if(out.shots, [](const Shot& shot) { return shot.name == "after-printing"; });
}

void Scores(Pictures& out) {
  Session s(kPelwin, out);
  s.Keys().Type("r").Type("c").Type("birdie").Enter();
  // Enter alone at the rating opens the course picker; Down shows the second course.
  s.Keys().Type("a").Enter().Type("88").Enter().Enter().Ext(80);
  s.Shoot("course-picker", 10, "HAR");
  s.Keys().Esc().Type("71.9");
  s.Shoot("score-entry", 18, "Course Rating: 71.9");
  s.Run();
}

}  // namespace

Pictures TakePictures() {
  Pictures out;
  Manager(out);
  Player(out);
  Scores(out);
  return out;
}

}  // namespace bravello::pictures
