// The golfer file deleted, cut short, grown or replaced from outside the suite while a program
// holds it open: the save shows an error instead of writing where no one will find the record
// or over another golfer's, and the file stays as the outside change left it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "fault_sweep.h"
#include "harness/club.h"
#include "manager/main_menu.h"

namespace bravello::test {
namespace {

struct Case {
  const char* name;
  const char* keys;  // from the main menu to just before the save's last key
  char save;         // the key that saves
  std::function<void(const TempDir&)> change;
  int error;
  bool fileGone;  // nothing of the file is left for the comparison (the next entry makes it anew)
};

std::string Whole(const TempDir& dir) { return dir.Read("ITEM.001"); }

TEST(ChangedUnderTheProgram, TheSaveShowsAnErrorAndLeavesTheFileAsChanged) {
  const std::string change = "ccACE\rA\r90\r70\rn\r";
  const std::string add = "caaDAN\rDOE\rDAVE\r";
  const Case cases[] = {
      {"deleted", change.c_str(), 'S',
       [](const TempDir& d) { std::filesystem::remove(d.File("ITEM.001")); }, 53, true},
      {"replaced", change.c_str(), 'S',
       [](const TempDir& d) {
         d.Write("ITEM.new", Whole(d));
         std::filesystem::rename(d.File("ITEM.new"), d.File("ITEM.001"));
       },
       53, false},
      {"emptied", change.c_str(), 'S', [](const TempDir& d) { d.Write("ITEM.001", ""); }, 63,
       false},
      {"cut by a record", change.c_str(), 'S',
       [](const TempDir& d) { d.Write("ITEM.001", Whole(d).substr(0, 2 * kGolferRecordSize)); }, 63,
       false},
      {"grown by a record", change.c_str(), 'S',
       [](const TempDir& d) {
         d.Write("ITEM.001", Whole(d) + Whole(d).substr(0, kGolferRecordSize));
       },
       63, false},
      {"grown before an add", add.c_str(), 'y',
       [](const TempDir& d) {
         d.Write("ITEM.001", Whole(d) + Whole(d).substr(0, kGolferRecordSize));
       },
       63, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(kMardek);
    MakeFaultClub(p.dir);
    std::string changed;
    std::string errorLine;
    std::string afterError;
    p.machine.Type(c.keys).Then([&] {
      c.change(p.dir);
      changed = Whole(p.dir);
    });
    p.machine.Press(Key(c.save)).Idle(2).Then([&] { errorLine = p.Row(10); });
    p.machine.Press(Key(' ')).Then([&] { afterError = p.Row(2); });
    p.machine.Press(ExtKey(scan::kF2)).Press(Key(' '));
    p.Run(ManagerMainMenu);
    EXPECT_NE(errorLine.find("error #:  " + std::to_string(c.error)), std::string::npos)
        << errorLine;
    EXPECT_NE(afterError.find(kMainMenuTitle), std::string::npos) << p.Dump();
    if (!c.fileGone) {
      EXPECT_EQ(Whole(p.dir), changed);
    }
  }
}

}  // namespace
}  // namespace bravello::test
