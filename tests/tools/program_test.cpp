// The bravello program itself, as scripts run it: exit statuses, output and messages.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tool_fixture.h"

extern char** environ;

namespace bravello::test {
namespace {

// Runs the program with the arguments; stdout and stderr go to files of the tree.
CommandRun RunProgram(const TempTree& tree, std::vector<std::string> args) {
  args.insert(args.begin(), BRAVELLO_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, tree.Path("stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, tree.Path("stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  CommandRun run;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = tree.Read("stdout");
  run.err = tree.Read("stderr");
  return run;
}

TEST(ProgramTest, InitDemoThenSettingsAsTheRunScriptDoes) {
  TempTree tree;
  CommandRun init = RunProgram(tree, {"init", tree.Path("demo-club"), "--demo"});
  EXPECT_EQ(init.status, 0) << init.err;
  for (const char* file : {"ITEM.001", "ITEM.002", "ITEM.003", "ITEM.099"}) {
    EXPECT_TRUE(std::filesystem::exists(tree.Path("demo-club/") + file)) << file;
  }
  CommandRun again = RunProgram(tree, {"init", tree.Path("demo-club"), "--demo"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already holds club files"), std::string::npos) << again.err;

  CommandRun set = RunProgram(tree, {"settings", tree.Path("demo-club"), "clubName=Links"});
  EXPECT_EQ(set.status, 0) << set.err;
  CommandRun show = RunProgram(tree, {"settings", tree.Path("demo-club")});
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.out.substr(0, 15), "clubName=Links\n");
}

TEST(ProgramTest, HelpDescribesEveryCommandAndUsageErrorsExitWithTwo) {
  TempTree tree;
  CommandRun help = RunProgram(tree, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* usage : {"bravello init DIR [--demo]", "bravello settings DIR\n",
                            "bravello settings DIR NAME=VALUE..."}) {
    EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
  }
  EXPECT_EQ(RunProgram(tree, {"settings", "--help"}).out, help.out);
  CommandRun none = RunProgram(tree, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no command given"), std::string::npos);
  EXPECT_EQ(RunProgram(tree, {"frobnicate"}).status, 2);
}

}  // namespace
}  // namespace bravello::test
