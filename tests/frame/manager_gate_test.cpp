#include "frame/manager_gate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "counting_menu.h"
#include "data/club_locks.h"
#include "data/journal.h"
#include "data/manager_password.h"
#include "data/password_failures.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/faulty_files.h"
#include "harness/rival_rewrite.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "manager/main_menu.h"
#include "platform/posix_filesystem.h"
#include "player/main_menu.h"

namespace bravello::test {
namespace {

struct GatedClub : ::testing::Test {
  void SetUp() override {
    WriteDefaultSettings(p.dir);
    MakeExecutable(p.dir, "PELWIN");
    MakeExecutable(p.dir, "VESKAL");
    SetManagerPassword(p.machine.Posix(), "Fore!2026");
  }
  Program p{kMardek};
  CountingMenu menu;
};

TEST_F(GatedClub, StoresOnlyAYescryptHash) {
  std::string stored = p.machine.Posix().ReadAll(kManagerPasswordFileName);
  EXPECT_EQ(stored.rfind("$y$", 0), 0U);
  EXPECT_EQ(stored.find("Fore!2026"), std::string::npos);
  EXPECT_TRUE(IsManagerPassword(p.machine.Posix(), "Fore!2026"));
  EXPECT_FALSE(IsManagerPassword(p.machine.Posix(), "fore!2026"));
  SetManagerPassword(p.machine.Posix(), "");
  EXPECT_FALSE(p.machine.Posix().Exists(kManagerPasswordFileName));
}

TEST_F(GatedClub, RightPasswordOpensTheMainMenuAndIsNeverShown) {
  std::string typedRow;
  std::string told;
  p.machine.Then([&] { told = p.Row(10); });
  p.machine.Type("Fore!2026").Then([&] { typedRow = p.Row(11); }).Enter();
  p.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 1);
  EXPECT_NE(typedRow.find("Password: *********"), std::string::npos) << typedRow;
  EXPECT_EQ(typedRow.find("Fore"), std::string::npos);
  EXPECT_TRUE(p.machine.started.empty());
  // The box's first line says what it is for, within its frame.
  EXPECT_EQ(told.substr(14, 51), "\xba    The records need the manager's password.     \xba");
}

TEST_F(GatedClub, ThreeWrongPasswordsShowMessageFourAndStartThePlayersModule) {
  std::vector<std::string> messages;
  for (int i = 0; i < 3; ++i) {
    p.machine.Type("guess").Enter().Then([&] { messages.push_back(p.Row(18)); }).Press(Key(' '));
  }
  p.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 0);
  ASSERT_EQ(messages.size(), 3U);
  EXPECT_NE(messages[0].find("Only the Course Manager is allowed this function !"),
            std::string::npos);
  ASSERT_EQ(p.machine.started.size(), 1U);
  EXPECT_EQ(p.machine.started[0], p.dir.File("PELWIN"));
}

// Wrong answers at two terminals at once both count: another program's wrong answer that comes
// while this one rewrites the failure record waits for it, and then adds to its count.
TEST_F(GatedClub, WrongAnswersAtTwoTerminalsAtOnceBothCount) {
  RivalRewrite other(p.machine, p.dir.Path(), "ITEM.007",
                     [](FileSystem& files) { RecordWrongAnswer(files, LocalDateTime{}); });
  p.machine.Type("guess").Enter().Press(Key(' ')).Esc();
  p.Run(std::ref(menu));
  ASSERT_TRUE(other.Join()) << "no wrong answer was written";
  EXPECT_TRUE(other.Waited()) << "the other program rewrote the record meanwhile";
  EXPECT_EQ(ReadPasswordFailures(p.machine.Posix(), LocalDateTime{}).wrong, 2);
}

TEST_F(GatedClub, EscStartsThePlayersModuleAndF10AsksAgain) {
  Program q(kMardek, p.dir);
  q.machine.Type("Fo").Ext(scan::kF10).Type("x").Esc();
  CountingMenu other;
  q.Run(std::ref(other));
  EXPECT_EQ(other.entries, 0);
  ASSERT_EQ(q.machine.started.size(), 1U);
  EXPECT_EQ(q.machine.started[0], p.dir.File("PELWIN"));
}

TEST_F(GatedClub, AuthenticationPassesToTheSuiteButNotToTheKiosk) {
  // Handed over by an authenticated program: no prompt.
  p.machine.handedOverAuthentication = true;
  struct StartsTwo {
    int entries = 0;
    void operator()(Module& m) {
      if (++entries == 1) StartProgram(m, "VESKAL");
      StartProgram(m, "PELWIN");
    }
  } starts;
  p.Run(std::ref(starts));
  EXPECT_EQ(p.machine.startedAuthenticated, std::vector<bool>{true});

  Program q(kMardek, p.dir);
  q.module.managerAuthenticated = true;
  StartsTwo kiosk;
  kiosk.entries = 1;
  q.Run(std::ref(kiosk));
  EXPECT_EQ(q.machine.startedAuthenticated, std::vector<bool>{false});
}

// The authentication goes only to the programs that ask for the manager's password: never to
// one outside the suite, such as the player's exit programs.
TEST_F(GatedClub, AuthenticationPassesOnlyToTheProgramsThatAskForIt) {
  const struct {
    const char* program;
    bool handed;
  } cases[] = {{"MARDEK", true},  {"VESKAL", true},  {"TALBEN", true}, {"NUBRIK", true},
               {"PELWIN", false}, {"QUORAN", false}, {"SIVREL", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    MakeExecutable(p.dir, c.program);
    Program q(kMardek, p.dir);
    q.module.managerAuthenticated = true;
    q.Run([&](Module& m) { StartProgram(m, c.program); });
    EXPECT_EQ(q.machine.startedAuthenticated, std::vector<bool>{c.handed});
  }
}

// An ITEM.004 that is there but holds no hash keeps the gate shut: no password opens it, not
// even one handed over, until a new one is set; the gate says that the file is damaged.
TEST_F(GatedClub, ADamagedPasswordFileOpensToNoPassword) {
  const struct {
    const char* name;
    std::function<void()> spoil;
  } cases[] = {
      {"empty", [&] { p.dir.Write("ITEM.004", ""); }},
      {"blank line", [&] { p.dir.Write("ITEM.004", "\n"); }},
      {"in the clear", [&] { p.dir.Write("ITEM.004", "Fore!2026\n"); }},
      {"only the prefix", [&] { p.dir.Write("ITEM.004", "$y$*\n"); }},
      {"cut short", [&] { p.dir.Write("ITEM.004", p.dir.Read("ITEM.004").substr(0, 30)); }},
      {"unreadable",
       [&] {
         std::filesystem::remove(p.dir.File("ITEM.004"));
         std::filesystem::create_directory(p.dir.File("ITEM.004"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(p.dir.File("ITEM.004"));
    std::filesystem::remove(p.dir.File("ITEM.007"));
    SetManagerPassword(p.machine.Posix(), "Fore!2026");
    c.spoil();
    Program q(kMardek, p.dir);
    q.machine.handedOverAuthentication = true;
    std::string note;
    q.machine.Then([&] { note = q.Row(12); });
    for (int i = 0; i < kManagerPasswordTries; ++i) {
      q.machine.Type("Fore!2026").Enter().Press(Key(' '));
    }
    CountingMenu gated;
    q.Run(std::ref(gated));
    EXPECT_EQ(gated.entries, 0);
    EXPECT_NE(note.find("ITEM.004 is damaged: no password opens it."), std::string::npos) << note;
    ASSERT_EQ(q.machine.started.size(), 1U);
    EXPECT_EQ(q.machine.started[0], p.dir.File("PELWIN"));
  }
  // A new password opens it again.
  std::filesystem::remove_all(p.dir.File("ITEM.004"));
  SetManagerPassword(p.machine.Posix(), "Fore!2026");
  EXPECT_TRUE(IsManagerPassword(p.machine.Posix(), "Fore!2026"));
}

// Guessing at the kiosk: each wrong answer is counted in ITEM.007, and after each failed round
// the prompt takes no answer (not even the right one) until the wait is over, also in a new
// start of the program; the wait is shown counting down, each failed round is journalled, and
// the right answer clears the count.
TEST_F(GatedClub, GuessingIsSlowedAfterEachFailedRoundAcrossStarts) {
  Program first(kMardek, p.dir);
  for (int i = 0; i < kManagerPasswordTries; ++i) {
    first.machine.Type("guess").Enter().Press(Key(' '));
  }
  first.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 0);
  ASSERT_EQ(first.machine.started.size(), 1U);
  EXPECT_EQ(p.dir.Read("ITEM.007").substr(0, 2), "3 ");
  JournalContents journal = ReadJournal(p.machine.Posix());
  ASSERT_EQ(journal.entries.size(), 1U);
  EXPECT_EQ(journal.entries[0].event, JournalEvent::kManagerPasswordRefused);
  EXPECT_EQ(journal.entries[0].newValue, "3");

  // The next start, 10 seconds on: 20 seconds to wait; the right password typed meanwhile is
  // not taken.
  Program next(kMardek, p.dir);
  next.machine.epoch.second += 10;
  std::vector<std::string> notes;
  std::string prompt;
  next.machine.Then([&] { notes.push_back(next.Row(12)); })
      .Type("Fore!2026")
      .Enter()
      .Idle(5)
      .Then([&] { notes.push_back(next.Row(12)); })
      .Idle(20)
      .Then([&] { prompt = next.Row(11) + next.Row(12); })
      .Type("Fore!2026")
      .Enter();
  CountingMenu opened;
  next.Run(std::ref(opened));
  ASSERT_EQ(notes.size(), 2U);
  EXPECT_NE(notes[0].find("Wrong passwords: the next in 20 seconds."), std::string::npos)
      << notes[0];
  EXPECT_NE(notes[1].find("Wrong passwords: the next in 15 seconds."), std::string::npos)
      << notes[1];
  EXPECT_NE(prompt.find("Password:"), std::string::npos) << prompt;
  EXPECT_EQ(prompt.find("Wrong passwords"), std::string::npos) << prompt;
  EXPECT_EQ(opened.entries, 1);
  EXPECT_FALSE(p.dir.Exists("ITEM.007"));

  // Six wrong answers in a row: a minute to wait; Esc gives up meanwhile.
  p.dir.Write("ITEM.007", "6 2026-12-22T10:30:00+00:00\n");
  Program third(kMardek, p.dir);
  std::string note;
  third.machine.Then([&] { note = third.Row(12); }).Esc();
  CountingMenu none;
  third.Run(std::ref(none));
  EXPECT_NE(note.find("the next in 60 seconds."), std::string::npos) << note;
  EXPECT_EQ(none.entries, 0);
  ASSERT_EQ(third.machine.started.size(), 1U);
  EXPECT_EQ(third.machine.started[0], p.dir.File("PELWIN"));
}

// Every way from the kiosk into the manager's module arrives without authentication and meets
// the prompt there.
TEST_F(GatedClub, EveryWayFromThePlayersModuleMeetsThePrompt) {
  MakeExecutable(p.dir, "MARDEK");
  struct Route {
    const char* name;
    std::function<void(Program&)> script;
    bool withSettings;
  };
  const std::vector<Route> routes = {
      {"hot key",
       [](Program& q) {
         q.machine.Ext(LetterScanCode(kDefaultHotKeyLetter), shift::kCtrl | shift::kAlt);
       },
       true},
      {"error continuation", [](Program& q) { q.machine.Press(Key(' ')); }, false},
      {"missing exit program", [](Program& q) { q.machine.Esc().Press(Key(' ')); }, true},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    TempDir dir;
    WriteDefaultSettings(dir);
    SetManagerPassword(p.machine.Posix(), "Fore!2026");
    std::ofstream(dir.File("ITEM.004")) << p.machine.Posix().ReadAll("ITEM.004");
    MakeExecutable(dir, "MARDEK");
    MakeExecutable(dir, "PELWIN");
    if (!route.withSettings) ::unlink(dir.File("ITEM.003").c_str());

    Program kiosk(kPelwin, dir);
    route.script(kiosk);
    kiosk.Run(PlayerMainMenu);
    ASSERT_EQ(kiosk.machine.started.size(), 1U);
    EXPECT_EQ(kiosk.machine.started[0], dir.File("MARDEK"));
    EXPECT_EQ(kiosk.machine.startedAuthenticated, std::vector<bool>{false});

    Program manager(kMardek, dir);
    std::string prompt;
    if (!route.withSettings) manager.machine.Press(Key(' '));  // its own error screen first
    manager.machine.Then([&] { prompt = manager.Row(11); }).Esc();
    manager.Run(ManagerMainMenu);
    EXPECT_NE(prompt.find("Password:"), std::string::npos) << manager.Dump();
    ASSERT_EQ(manager.machine.started.size(), 1U);
    EXPECT_EQ(manager.machine.started[0], dir.File("PELWIN"));
  }
}

TEST(UngatedClub, NoPasswordMeansNoPrompt) {
  Program p(kMardek);
  WriteDefaultSettings(p.dir);
  CountingMenu menu;
  p.machine.Press(Key('x'));
  p.Run(std::ref(menu));
  EXPECT_EQ(menu.entries, 1);
  EXPECT_TRUE(p.module.managerAuthenticated);
}

}  // namespace
}  // namespace bravello::test
