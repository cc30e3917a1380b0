// A club on the headless machine whose main menu runs one record operation.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "data/golfer_file.h"
#include "frame/club_hold.h"
#include "frame/courses.h"
#include "frame/frame.h"
#include "frame/golfers.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"

namespace bravello::test {

struct RecordsClub {
  explicit RecordsClub(const Profile& program, const Settings& settings = DefaultSettings())
      : p(program) {
    WriteSettings(p.dir, settings);
  }

  // Start-up, then the main menu: each entry builds the course table and the index as the
  // real menus do; the first one runs `op`. Every entry then waits for keys until the script
  // is done. Every scripted key and check must have been used.
  void Run(const std::function<void(Module&)>& op) {
    p.Run([&](Module& m) {
      ++entries;
      ArmMainMenuTraps(m);
      BuildCourseTable(m);
      BuildIndex(m);
      if (entries == 1) {
        OperationHold inside = EnterOperationOrLeave(m);  // as the menus enter one
        op(m);
        returned = true;
      }
      for (;;) GetKey(m.kit);
    });
    EXPECT_TRUE(p.machine.ScriptDone()) << "script not used up; screen:\n" << p.Dump();
  }

  HeadlessMachine& keys() { return p.machine; }
  [[nodiscard]] std::string Text(int row, int col, int length) const {
    return p.Text(row, col, length);
  }
  [[nodiscard]] std::string Row(int row) const { return p.Row(row); }
  [[nodiscard]] bool Shows(std::string_view text) const {
    return p.Dump().find(text) != std::string::npos;
  }
  [[nodiscard]] std::string GolferFile() const { return p.dir.Read(kGolferFileName); }

  Program p;
  int entries = 0;        // main-menu entries
  bool returned = false;  // the operation returned to the menu
};

// Closes a message box with a key. The time that follows lets the box's last tune run out,
// so that a check scripted next sees the screen the program goes on to.
inline void CloseMessage(HeadlessMachine& keys) { keys.Type(" ").Idle(1); }

// The centred line of message `text` (row 18 of the message box).
inline bool ShowsMessage(const RecordsClub& c, std::string_view text) {
  return c.Row(18).find(text) != std::string::npos;
}

}  // namespace bravello::test
