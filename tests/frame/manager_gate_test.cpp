#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "counting_menu.h"
#include "data/manager_password.h"
#include "frame/frame.h"
#include "harness/club.h"
#include "harness/scenario.h"
#include "kit/input.h"
#include "manager/main_menu.h"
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
  std::string hash = *ReadManagerPasswordHash(p.machine.Posix());
  // Handed over by an authenticated program: no prompt.
  p.machine.inheritedToken = hash;
  struct StartsTwo {
    int entries = 0;
    void operator()(Module& m) {
      if (++entries == 1) StartProgram(m, "VESKAL");
      StartProgram(m, "PELWIN");
    }
  } starts;
  p.Run(std::ref(starts));
  ASSERT_EQ(p.machine.startedWithToken.size(), 1U);
  EXPECT_EQ(p.machine.startedWithToken[0], hash);

  Program q(kMardek, p.dir);
  q.module.managerAuthenticated = true;
  StartsTwo kiosk;
  kiosk.entries = 1;
  q.Run(std::ref(kiosk));
  ASSERT_EQ(q.machine.startedWithToken.size(), 1U);
  EXPECT_EQ(q.machine.startedWithToken[0], "");

  // A token from before the password changed opens nothing.
  Program r(kMardek, p.dir);
  r.machine.inheritedToken = "$y$stale";
  r.machine.Esc();
  CountingMenu menuR;
  r.Run(std::ref(menuR));
  EXPECT_EQ(menuR.entries, 0);
}

// The token goes only to the programs that ask for the manager's password: never to one outside
// the suite, such as the player's exit programs.
TEST_F(GatedClub, AuthenticationPassesOnlyToTheProgramsThatAskForIt) {
  const std::string hash = *ReadManagerPasswordHash(p.machine.Posix());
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
    ASSERT_EQ(q.machine.startedWithToken.size(), 1U);
    EXPECT_EQ(q.machine.startedWithToken[0], c.handed ? hash : "");
  }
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
    EXPECT_EQ(kiosk.machine.startedWithToken[0], "");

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
