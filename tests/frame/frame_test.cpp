/*
 * Drives the manager's module (kMardek) and the player's (kPelwin) through start-up, key traps,
 * shutdown, program starts and errors on a scripted machine. Each test fills the program's
 * directory, queues keys and callbacks, and calls Run last, because Run plays the queued script.
 * The menus loop without end, so a run comes back when the script is used up or the program starts
 * another or ends. Menu entries are the main measure: one for the first pass and one more for each
 * return to the main menu. Without settings in the directory, start-up stops at an error screen
 * first.
 */
#include "frame/frame.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "counting_menu.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "kit/messages.h"

namespace bravello::test {
namespace {

constexpr std::uint8_t kCtrlAlt = shift::kCtrl | shift::kAlt;

// Counts the entries of /proc/self/fd, which include "." and ".." and the descriptor that opendir
// itself holds. The result is therefore higher than the number of files the program has open, but
// by the same amount at each call, so compare two counts and don't read one alone.
int OpenFileCount() {
  int n = 0;
  DIR* d = ::opendir("/proc/self/fd");
  while (::readdir(d) != nullptr) ++n;
  ::closedir(d);
  return n;
}

TEST(StartUpTest, MissingSettingsShowErrorFiftyThreeThenTheManagersMainMenu) {
  Program p(kMardek);
  CountingMenu menu;
  std::string errorRow;
  TrapState ctrlAltDel = TrapState::kUndefined;
  // This step runs while the error screen waits for its key. Both values must be taken here: by
  // the end of the run the main menu has been entered and has armed its traps.
  p.machine.Then([&] {
    errorRow = p.Row(10);
    ctrlAltDel = p.module.traps.State(TrapId::kCtrlAltDel);
  });
  p.machine.Press(Key(' '));
  p.Run(std::ref(menu));
  // Centred on row 10 between columns 14 and 66.
  EXPECT_EQ(errorRow.substr(18, 41), " System/program has detected error #:  53");
  // The system combinations are not armed before the main menu's first pass.
  EXPECT_EQ(ctrlAltDel, TrapState::kDefined);
  EXPECT_EQ(menu.entries, 1);
  // The start-up stopped at the settings: ITEM.099 was not created.
  EXPECT_FALSE(p.dir.Exists("ITEM.099"));
}

TEST(StartUpTest, PlayersErrorContinuationStartsTheManagersModule) {
  Program p(kPelwin);
  MakeExecutable(p.dir, "MARDEK");
  CountingMenu menu;
  p.machine.Press(Key(' '));
  ProgramOutcome out = p.Run(std::ref(menu));
  EXPECT_EQ(out.status, 0);
  ASSERT_EQ(p.machine.started.size(), 1U);
  // MARDEK is started in place of the player's menu, which is why the menu has no entries at all.
  EXPECT_EQ(p.machine.started[0], p.dir.File("MARDEK"));
  EXPECT_EQ(menu.entries, 0);
}

TEST(StartUpTest, RemovedRecordsFileIsCreatedEmptyOrKept) {
  Program fresh(kMardek);
  WriteDefaultSettings(fresh.dir);
  CountingMenu menu;
  fresh.Run(std::ref(menu));
  EXPECT_TRUE(fresh.dir.Exists("ITEM.099"));
  EXPECT_EQ(fresh.dir.Read("ITEM.099"), "");

  // An existing file must survive start-up byte for byte, so creating it may not truncate it.
  Program kept(kPelwin);
  WriteDefaultSettings(kept.dir);
  kept.dir.Write("ITEM.099", std::string(186, 'x'));
  CountingMenu menu2;
  kept.Run(std::ref(menu2));
  EXPECT_EQ(kept.dir.Read("ITEM.099"), std::string(186, 'x'));
}

TEST(TrapsTest, F10FromANestedWaitReturnsToTheMainMenu) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  int entries = 0;
  auto menu = [&](Module& m) {
    ++entries;
    ArmMainMenuTraps(m);
    ShowMessage(m.kit, 1);  // a wait inside an operation
    for (;;) GetKey(m.kit);
  };
  // The only key arrives while ShowMessage is waiting, so the trap has to leave that call and
  // enter the menu afresh: first pass plus one return makes 2.
  p.machine.Ext(scan::kF10);
  p.Run(menu);
  EXPECT_EQ(entries, 2);
}

TEST(TrapsTest, TenThousandReturnsUseNoMoreStackOrFiles) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  std::vector<std::uintptr_t> stack;
  std::vector<int> files;
  auto menu = [&](Module& m) {
    int marker = 0;
    // The address of a local stands for the stack depth at this entry. If returns nested instead
    // of unwinding, it would move with each F10.
    stack.push_back(reinterpret_cast<std::uintptr_t>(&marker));
    files.push_back(OpenFileCount());
    ArmMainMenuTraps(m);
    for (;;) GetKey(m.kit);
  };
  for (int i = 0; i < 10000; ++i) p.machine.Ext(scan::kF10);
  p.Run(menu);
  ASSERT_EQ(stack.size(), 10001U);
  // Entry 0 is the only one not reached through a return, so the comparison starts at entry 1:
  // 10000 presses give entries 0 to 10000, and 1 and 10000 must match.
  EXPECT_EQ(stack[1], stack.back());
  EXPECT_EQ(files[1], files.back());
}

TEST(TrapsTest, PlayersHotKeyStartsTheManagerWithEveryLockState) {
  // Bits 32 and 64 in each combination: neither, one, the other, and both (96). With two letters
  // that makes eight runs, each of which must start exactly one program.
  for (std::uint8_t locks : {0, 32, 64, 96}) {
    for (int letter : {'M', 'A'}) {
      Program p(kPelwin);
      Settings s = DefaultSettings();
      s.hotKeyLetter = static_cast<std::int16_t>(letter);
      WriteSettings(p.dir, s);
      MakeExecutable(p.dir, "MARDEK");
      CountingMenu menu;
      p.machine.Ext(LetterScanCode(static_cast<char>(letter)), kCtrlAlt | locks);
      p.Run(std::ref(menu));
      EXPECT_EQ(p.machine.started.size(), 1U) << int{locks} << " " << letter;
    }
  }
}

TEST(TrapsTest, ManagersHotKeyReturnsOncePerVariant) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  CountingMenu menu;
  const std::uint8_t m = LetterScanCode(kDefaultHotKeyLetter);
  p.machine.Ext(m, kCtrlAlt).Ext(m, kCtrlAlt);  // the second press does nothing
  // The variant with Caps Lock still returns after the plain one is spent, and so does F10.
  // Entries: first pass 1, plain press 2, repeat still 2, Caps Lock 3, F10 4. The repeat is
  // swallowed, since no key reaches the menu.
  p.machine.Ext(m, kCtrlAlt | shift::kCapsLock).Ext(scan::kF10);
  p.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 4);
  EXPECT_TRUE(menu.keys.empty());
}

TEST(TrapsTest, SystemCombinationsTakeNoLockedKeys) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  CountingMenu menu;
  // With Num Lock on, the press misses the trap and reaches the menu as an ordinary key. The other
  // three each return, giving 1 + 3 = 4 entries.
  p.machine.Ext(scan::kDel, kCtrlAlt | shift::kNumLock)
      .Ext(scan::kDel, kCtrlAlt)
      .Ext(scan::kIns, kCtrlAlt)
      .Ext(scan::kScrollLock, shift::kCtrl);
  p.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 4);
  ASSERT_EQ(menu.keys.size(), 1U);
  // Built from a character list because a plain string literal would end at the leading zero.
  EXPECT_EQ(menu.keys[0], (std::string{'\0', static_cast<char>(scan::kDel)}));
}

TEST(TrapsTest, HotKeyLetterOutsideAToZDefinesNoHotKey) {
  Program p(kPelwin);
  Settings s = DefaultSettings();
  s.hotKeyLetter = '5';
  WriteSettings(p.dir, s);
  // MARDEK is there to be started, so an empty start list shows that no hot key was defined, not
  // that the program was missing. F10 still returns, hence 2 entries.
  MakeExecutable(p.dir, "MARDEK");
  CountingMenu menu;
  p.machine.Ext(LetterScanCode('M'), kCtrlAlt).Ext(scan::kF10);
  p.Run(std::ref(menu));
  EXPECT_TRUE(p.machine.started.empty());
  EXPECT_EQ(menu.entries, 2);
}

TEST(ShutdownTest, F2ShowsTheShutdownScreenAndEndsTheProgram) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  CountingMenu menu;
  p.machine.Ext(scan::kF2).Press(Key('x'));
  ProgramOutcome out = p.Run(std::ref(menu));
  // The program ended by itself, not because the script ran out of keys.
  EXPECT_FALSE(p.exhausted);
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(p.Row(11).find(" All  Data  Has  Been  Written  To  Disk ! "), std::string::npos);
  EXPECT_NE(p.Row(12).find(" All  Files  Have  Been  CLOSED ! "), std::string::npos);
  EXPECT_NE(p.Row(13).find(" Please TURN OFF Your Computer Now ! "), std::string::npos);
  EXPECT_TRUE(p.At(9, 15).blink);
  EXPECT_EQ(p.At(9, 15).bg, 4);
  EXPECT_EQ(p.At(1, 1), (Cell{' ', 0, 0, false}));
  EXPECT_EQ(p.module.kit.screen.Foreground(), 2);
  EXPECT_FALSE(p.module.kit.screen.Cursor().visible);
}

// A program that cannot be found (53) or that the system refuses to start (exec fails after
// the unwinding, here 70) both meet the error trap, and the manager's module goes on.
TEST(StartProgramTest, FailedStartShowsErrorAndReturnsToTheManagersMainMenu) {
  struct Case {
    bool present;
    std::optional<int> execFailure;
    const char* shown;
  };
  for (const Case& c :
       {Case{false, std::nullopt, "error #:  53"}, Case{true, 70, "error #:  70"}}) {
    SCOPED_TRACE(c.shown);
    Program p(kMardek);
    WriteDefaultSettings(p.dir);
    if (c.present) MakeExecutable(p.dir, "PELWIN");
    // Empty in the first case, where the missing file alone must give 53; 70 in the second, where
    // the file is found and the start itself fails.
    p.machine.startFailure = c.execFailure;
    int entries = 0;
    std::string errorRow;
    auto menu = [&](Module& m) {
      ++entries;
      ArmMainMenuTraps(m);
      GetKey(m.kit);
      // The script types a small "p"; GetKey delivers it as a capital.
      if (m.kit.lastKey == "P") StartProgram(m, "PELWIN");
      for (;;) GetKey(m.kit);
    };
    p.machine.Type("p").Then([&] { errorRow = p.Row(10); }).Press(Key(' '));
    p.Run(menu);
    EXPECT_NE(errorRow.find(c.shown), std::string::npos) << errorRow;
    // The second entry comes after the key that leaves the error screen; the script is then empty,
    // so the start isn't tried again.
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(p.machine.started.empty());
  }
}

TEST(StartProgramTest, FailedStartInThePlayersModuleGoesOnToTheManagersModule) {
  Program p(kPelwin);
  WriteDefaultSettings(p.dir);
  MakeExecutable(p.dir, "QUORAN");
  MakeExecutable(p.dir, "MARDEK");
  // The failure strikes one start only: QUORAN fails and is not recorded, then the key press leads
  // on to MARDEK, which starts.
  p.machine.startFailure = 70;
  auto menu = [&](Module& m) {
    ArmMainMenuTraps(m);
    StartProgram(m, "QUORAN");
  };
  p.machine.Press(Key(' '));
  ProgramOutcome out = p.Run(menu);
  EXPECT_EQ(out.status, 0);
  ASSERT_EQ(p.machine.started.size(), 1U);
  EXPECT_EQ(p.machine.started[0], p.dir.File("MARDEK"));
}

// The suite's own programs (those with a profile) and the club's exit programs are looked up
// and gone over to each their way (ProgramKind).
TEST(StartProgramTest, TheSuitesProgramsAndTheClubsAreStartedAsTheirKind) {
  const struct {
    const char* name;
    ProgramKind kind;
  } cases[] = {{"MARDEK", ProgramKind::kSuite}, {"PELWIN", ProgramKind::kSuite},
               {"VESKAL", ProgramKind::kSuite}, {"TALBEN", ProgramKind::kSuite},
               {"NUBRIK", ProgramKind::kSuite}, {"QUORAN", ProgramKind::kClub},
               {"SIVREL", ProgramKind::kClub},  {"DOMVAR", ProgramKind::kClub}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(kMardek);
    WriteDefaultSettings(p.dir);
    MakeExecutable(p.dir, c.name);
    // Starts straight from the menu, with no traps armed and no keys queued, so the program's name
    // alone decides the kind.
    p.Run([&](Module& m) { StartProgram(m, c.name); });
    ASSERT_EQ(p.machine.startedKinds.size(), 1U);
    EXPECT_EQ(p.machine.startedKinds[0], c.kind);
  }
}

TEST(ErrorTrapTest, ErrorInNoListEndsTheProgramWithAReport) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  // Colour 40 raises error 5, which no error list takes up, so the program ends with a status
  // other than 0.
  auto menu = [&](Module& m) { m.kit.screen.SetColour(40, 0); };
  ProgramOutcome out = p.Run(menu);
  EXPECT_NE(out.status, 0);
  // rfind from position 0 tests for a prefix, leaving the report free to go on after this text.
  EXPECT_EQ(out.report.rfind("MARDEK: error 5: Illegal function call", 0), 0U) << out.report;
}

}  // namespace
}  // namespace bravello::test
