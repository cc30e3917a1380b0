// The bravello program itself, as scripts run it: exit statuses, output and messages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "data/manager_password.h"
#include "platform/posix_filesystem.h"
#include "tool_fixture.h"

// The test process's own environment, handed on to the programs it spawns.
extern char** environ;

namespace bravello::test {
namespace {

// Runs `program` with the arguments in the directory `cwd` (the tree's root when empty); stdin
// comes from `input`, stdout and stderr go to files of the tree.
CommandRun RunIn(const TempTree& tree, const std::string& program, std::vector<std::string> args,
                 const std::string& input = "", const std::string& cwd = "") {
  // Written before the spawn, because the child opens this file for reading only and would not
  // create it. The program meets the end of input after these bytes, and its standard input is not
  // a terminal.
  tree.Write("stdin", input);
  // The program's name goes in before the pointers are taken, as an insertion may move the
  // strings. From here on args must stay unchanged until the spawn, since argv points into it.
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they were added, before the program starts.
  // The path is copied into the actions, so the temporary string may go at the end of the
  // statement.
  posix_spawn_file_actions_addopen(&actions, 0, tree.Path("stdin").c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, tree.Path("stdout").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, tree.Path("stderr").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Added last, so the three files are already open when the directory changes.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  CommandRun run;
  // This form of spawn does not search PATH, so argv[0] has to be a path to the program.
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Nothing was started, so there is no child to wait for and no output to read.
  if (rc != 0) return run;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status; -1 can't be mistaken for one, as those run
  // from 0 to 255. The output files are read only after the wait, when the child has finished
  // writing them.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = tree.Read("stdout");
  run.err = tree.Read("stderr");
  return run;
}

// The bravello program.
CommandRun RunProgram(const TempTree& tree, std::vector<std::string> args,
                      const std::string& input = "") {
  return RunIn(tree, BRAVELLO_PROGRAM, std::move(args), input);
}

TEST(ProgramTest, InitDemoThenSettingsAsTheRunScriptDoes) {
  TempTree tree;
  CommandRun init = RunProgram(tree, {"init", tree.Path("demo-club"), "--demo"});
  EXPECT_EQ(init.status, 0) << init.err;
  for (const char* file : {"ITEM.001", "ITEM.002", "ITEM.003", "ITEM.099"}) {
    EXPECT_TRUE(std::filesystem::exists(tree.Path("demo-club/") + file)) << file;
  }
  // A second init of the same directory must refuse rather than write over the club made above.
  CommandRun again = RunProgram(tree, {"init", tree.Path("demo-club"), "--demo"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already holds club files"), std::string::npos) << again.err;

  CommandRun set = RunProgram(tree, {"settings", tree.Path("demo-club"), "clubName=Links"});
  EXPECT_EQ(set.status, 0) << set.err;
  CommandRun show = RunProgram(tree, {"settings", tree.Path("demo-club")});
  EXPECT_EQ(show.status, 0);
  // "clubName=Links" and its newline are 15 characters, so this also requires clubName to be the
  // first setting listed.
  EXPECT_EQ(show.out.substr(0, 15), "clubName=Links\n");
}

TEST(ProgramTest, ReadsTheManagersPasswordFromStandardInputAndCheckSaysHowItWent) {
  TempTree tree;
  const std::string club = tree.Path("club");
  ASSERT_EQ(RunProgram(tree, {"init", club, "--demo"}).status, 0);
  CommandRun set = RunProgram(tree, {"settings", club, "--manager-password"}, "Fore!2026\n");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out.find("Fore"), std::string::npos);
  EXPECT_EQ(set.err, "");  // no prompt when standard input is not a terminal
  // "$y$" is the prefix of a yescrypt hash, so the file holds a hash and not the password itself.
  EXPECT_TRUE(tree.Read("club/ITEM.004").starts_with("$y$"));
  CommandRun check = RunProgram(tree, {"check", club});
  EXPECT_EQ(check.status, 0) << check.out;
  // The check above passed on the same club, so the one byte added here is what makes the next
  // check exit with 1.
  tree.Write("club/ITEM.002", tree.Read("club/ITEM.002") + "x");
  EXPECT_EQ(RunProgram(tree, {"check", club}).status, 1);
}

// Runs the program on a pseudo-terminal, typing each line once its prompt has come; returns
// everything the terminal showed.
CommandRun RunOnTerminal(std::vector<std::string> args, const std::vector<std::string>& lines) {
  // The argument list is complete before the fork, so the child has nothing left to do but exec.
  args.insert(args.begin(), BRAVELLO_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fd = -1;
  // The child gets the new terminal as its standard input, output and error, while the parent
  // reads and types through fd. Both output streams therefore arrive mixed in run.out, and run.err
  // stays empty.
  pid_t pid = ::forkpty(&fd, nullptr, nullptr, nullptr);
  // If the exec fails, _exit ends the child at once, without running the exit handlers or flushing
  // the buffers it inherited from the test process. 127 is the status shells use for a command
  // that is not found.
  if (pid == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  CommandRun run;
  // Gathers output until the terminal has been silent for ms milliseconds. The time starts anew
  // with every piece read, so it limits the silence and not the whole wait.
  auto readFor = [&](int ms) {
    pollfd p{fd, POLLIN, 0};
    char buf[512];
    while (::poll(&p, 1, ms) > 0) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      // Once the program has closed its side, read gives an error or zero, and polling again would
      // only repeat that.
      if (n <= 0) break;
      run.out.append(buf, static_cast<std::size_t>(n));
    }
  };
  for (const std::string& line : lines) {
    // A prompt is recognised by its ": ", so the ones already shown are counted before more is
    // read. With init the count is 0 at first and rises to 1 with the password prompt; for the
    // second line it starts at 1 and "The same again: " makes it 2.
    std::size_t prompts = 0;
    for (std::size_t at = 0; (at = run.out.find(": ", at)) != std::string::npos; ++at) ++prompts;
    // Fifty rounds of 100 ms give a silent program about five seconds. If no prompt comes by then,
    // the line is typed all the same and the caller's checks show what went wrong.
    for (int wait = 0; wait < 50; ++wait) {
      readFor(100);
      std::size_t now = 0;
      for (std::size_t at = 0; (at = run.out.find(": ", at)) != std::string::npos; ++at) ++now;
      if (now > prompts) break;
    }
    // The Enter key sends a carriage return, which a terminal in its default mode hands to the
    // program as a newline.
    std::string typed = line + "\r";
    EXPECT_EQ(::write(fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  }
  // Then the end of the input (Ctrl+D), for a program that would read on.
  readFor(300);
  // A failed write is no test failure here, since a program that has its answers may be gone by
  // now.
  if (::write(fd, "\x04", 1) != 1) {
    // the program has ended already and closed its side
  }
  // The rest is read before the wait below: a program blocked on a full terminal buffer would
  // never exit.
  readFor(2000);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fd);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ProgramTest, OnATerminalThePasswordIsAskedTwiceAndNeverEchoed) {
  TempTree tree;
  const std::string club = tree.Path("club");
  ASSERT_EQ(RunProgram(tree, {"init", club}).status, 0);
  // The club was made by a script run and has no password yet, so the hash read below comes from
  // this command.
  CommandRun set =
      RunOnTerminal({"settings", club, "--manager-password"}, {"Fore!2026", "Fore!2026"});
  EXPECT_EQ(set.status, 0) << set.out;
  EXPECT_NE(set.out.find("New manager's password"), std::string::npos) << set.out;
  EXPECT_NE(set.out.find("The same again: "), std::string::npos) << set.out;
  // Whatever the terminal echoed would be in this output too, so the missing text shows that echo
  // was off while the password was typed.
  EXPECT_EQ(set.out.find("Fore"), std::string::npos) << set.out;
  const std::string stored = tree.Read("club/ITEM.004");
  EXPECT_TRUE(stored.starts_with("$y$")) << stored;

  // Three pairs that differ use up the attempts. The hash stored above must then still be in
  // place, byte for byte.
  CommandRun differ = RunOnTerminal({"settings", club, "--manager-password"},
                                    {"One", "Two", "One", "Two", "One", "Two"});
  EXPECT_EQ(differ.status, 1);
  EXPECT_NE(differ.out.find("the two passwords differ; nothing was changed"), std::string::npos)
      << differ.out;
  EXPECT_EQ(differ.out.find("One"), std::string::npos) << differ.out;
  EXPECT_EQ(tree.Read("club/ITEM.004"), stored);
}

// The demo club's first golfer drawn by the program itself, in each of the three forms.
TEST(ProgramTest, DrawsTheDemoClubsFirstGolferAsSvgPngAndPdf) {
  TempTree tree;
  ASSERT_EQ(RunProgram(tree, {"init", tree.Path("demo"), "--demo"}).status, 0);
  // Only the file's extension changes between the runs, and it alone selects the format.
  for (const char* file : {"card1.svg", "card1.png", "card1.pdf"}) {
    CommandRun run =
        RunProgram(tree, {"history", tree.Path("demo"), "--card", "1", "--plot", tree.Path(file)});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("The handicap over time of Margaret Whitfield, card 1, is drawn in"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "");
  }
  // Each format is told by its opening bytes; a PNG file begins with the byte 0x89 and then the
  // letters PNG.
  EXPECT_TRUE(tree.Read("card1.svg").starts_with("<?xml"));
  EXPECT_TRUE(tree.Read("card1.png").starts_with("\x89PNG"));
  EXPECT_TRUE(tree.Read("card1.pdf").starts_with("%PDF-"));
}

// bravello init on a terminal asks for the manager's password first (twice, not echoed) and
// writes its hash with the new club; Enter alone makes the club without one, with a warning;
// two that differ make no club at all. In a script it asks nothing.
TEST(ProgramTest, InitOnATerminalAsksForTheManagersPasswordFirst) {
  TempTree tree;
  CommandRun set = RunOnTerminal({"init", tree.Path("set")}, {"Fore!2026", "Fore!2026"});
  EXPECT_EQ(set.status, 0) << set.out;
  EXPECT_NE(set.out.find("Manager's password (Enter alone for none): "), std::string::npos)
      << set.out;
  EXPECT_EQ(set.out.find("Fore"), std::string::npos) << set.out;
  PosixFileSystem files(tree.Path("set"));
  // The stored hash can't be compared with the text directly, so the password is checked against
  // the new club's files.
  EXPECT_TRUE(IsManagerPassword(files, "Fore!2026"));
  EXPECT_EQ(RunProgram(tree, {"check", tree.Path("set")}).out.find("warning"), std::string::npos);

  // One empty line is a lone Enter. The prompt for the repeat must not follow it.
  CommandRun none = RunOnTerminal({"init", tree.Path("none")}, {""});
  EXPECT_EQ(none.status, 0) << none.out;
  EXPECT_EQ(none.out.find("The same again"), std::string::npos) << none.out;
  EXPECT_NE(none.out.find("has no manager's password: anybody at the club's terminal reaches the "
                          "manager's module with the hot key"),
            std::string::npos)
      << none.out;
  EXPECT_FALSE(std::filesystem::exists(tree.Path("none/ITEM.004")));
  // The club itself is made; only the password's file is left out.
  EXPECT_TRUE(std::filesystem::exists(tree.Path("none/ITEM.003")));

  // A second answer that differs is asked for again with the first, three times at most.
  CommandRun retyped =
      RunOnTerminal({"init", tree.Path("retyped")}, {"One", "Two", "Fore!2026", "Fore!2026"});
  EXPECT_EQ(retyped.status, 0) << retyped.out;
  EXPECT_NE(retyped.out.find("The two passwords differ; once more."), std::string::npos)
      << retyped.out;
  PosixFileSystem retypedFiles(tree.Path("retyped"));
  EXPECT_TRUE(IsManagerPassword(retypedFiles, "Fore!2026"));

  CommandRun differ =
      RunOnTerminal({"init", tree.Path("differ")}, {"One", "Two", "One", "Two", "One", "Two"});
  EXPECT_EQ(differ.status, 1);
  EXPECT_NE(differ.out.find("the two passwords differ; nothing was changed"), std::string::npos)
      << differ.out;
  // Not even the directory may exist, so the password has to be settled before anything is
  // written.
  EXPECT_FALSE(std::filesystem::exists(tree.Path("differ")));

  // With no lines to type, the program gets only Ctrl+D. The end of input does not count as Enter
  // alone: it makes no club and exits with 1.
  CommandRun ended = RunOnTerminal({"init", tree.Path("ended")}, {});
  EXPECT_EQ(ended.status, 1);
  EXPECT_NE(ended.out.find("Enter alone makes the club without one"), std::string::npos)
      << ended.out;
  EXPECT_FALSE(std::filesystem::exists(tree.Path("ended")));

  // Standard input is an empty file here, which also ends at once, but as it is no terminal the
  // club is made without a question or a warning.
  CommandRun script = RunProgram(tree, {"init", tree.Path("script")});
  EXPECT_EQ(script.status, 0);
  EXPECT_EQ(script.err, "");
  EXPECT_FALSE(std::filesystem::exists(tree.Path("script/ITEM.004")));
}

TEST(ProgramTest, HelpDescribesEveryCommandAndUsageErrorsExitWithTwo) {
  TempTree tree;
  CommandRun help = RunProgram(tree, {"--help"});
  EXPECT_EQ(help.status, 0);
  // The entries that end in a newline match only the bare form of a command, as the longer forms
  // have more text after DIR.
  for (const char* usage :
       {"bravello init DIR [--demo]", "bravello settings DIR\n",
        "bravello settings DIR NAME=VALUE...", "bravello settings DIR --manager-password",
        "bravello golfers DIR [--csv]", "bravello golfers DIR import FILE.csv",
        "bravello courses DIR\n", "bravello courses DIR add ID NAME R1 R2 R3 R4 R5 R6",
        "bravello courses DIR remove ID", "bravello check DIR", "bravello backup DIR DEST",
        "bravello history DIR --card N --plot FILE"}) {
    EXPECT_NE(help.out.find(usage), std::string::npos) << usage;
  }
  // Asking for help after a command gives the same full text, not a shorter one for that command.
  EXPECT_EQ(RunProgram(tree, {"settings", "--help"}).out, help.out);
  CommandRun none = RunProgram(tree, {});
  EXPECT_EQ(none.status, 2);
  // A usage error writes to standard error only, so a script that reads standard output gets
  // nothing.
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no command given"), std::string::npos);
  EXPECT_EQ(RunProgram(tree, {"frobnicate"}).status, 2);
}

// Started by mistake with an argument (or in the wrong directory to ask for help), a program
// of the suite runs nothing: no screen, no file made in the directory.
TEST(ProgramTest, EveryProgramGivenArgumentsPrintsAUsageLineAndTouchesNoFile) {
  TempTree tree;
  // The programs start in this empty directory, while the files for their input and output lie one
  // level up in the tree. Whatever appears in it was therefore made by the program.
  std::filesystem::create_directory(tree.Path("somewhere"));
  const std::string version = BRAVELLO_VERSION;
  for (const char* name : {"MARDEK", "PELWIN", "VESKAL", "TALBEN", "NUBRIK"}) {
    const std::string program = std::string(BRAVELLO_PROGRAM_DIR) + "/" + name;
    // An empty string still counts as an argument, and --version is answered only when it stands
    // alone, so both of these cases end in the usage line.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"."}, {"--version", "x"}, {""}}) {
      CommandRun run = RunIn(tree, program, args, "", tree.Path("somewhere"));
      EXPECT_EQ(run.status, 2) << name << " " << args[0];
      EXPECT_EQ(run.out, "") << name;
      EXPECT_TRUE(run.err.starts_with(std::string("usage: ") + name)) << run.err;
      // Exactly one newline means the usage text is a single, finished line.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    CommandRun v = RunIn(tree, program, {"--version"}, "", tree.Path("somewhere"));
    EXPECT_EQ(v.status, 0) << name;
    EXPECT_EQ(v.out, std::string(name) + " (Bravello) " + version + "\n");
    EXPECT_EQ(v.err, "");
    // Looked at after all the runs of this program, so one check covers the refused arguments and
    // --version alike.
    EXPECT_TRUE(std::filesystem::is_empty(tree.Path("somewhere"))) << name;
  }
  // The bravello program reports its version in the same form as the others, under its own name.
  CommandRun v = RunProgram(tree, {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "bravello (Bravello) " + version + "\n");
}

}  // namespace
}  // namespace bravello::test
