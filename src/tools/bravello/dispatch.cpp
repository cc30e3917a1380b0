/*
 * Runs the command that the command line names and turns what it throws into a message on the
 * error stream and an exit code. RunBravello calls Dispatch, which takes --wait out of the
 * arguments, sets the waiting time, answers --help and --version, and hands what follows the
 * command's name to its Run function. The code relies on Usage not returning: nothing follows its
 * last call in Dispatch.
 */
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "bravello_version.h"
#include "club_dir.h"
#include "commands.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

constexpr std::string_view kWaitOption = "--wait";

// --wait SECONDS (or --wait=SECONDS), anywhere on the line: how long a command waits for the
// other programs of the suite. Returns the other arguments.
Args TakeWait(const Args& argv, double& seconds) {
  // Without the option `seconds` keeps the caller's value; when it is given more than once, each
  // value is checked and the last one stands.
  Args rest;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    std::string value;
    if (argv[i] == kWaitOption) {
      if (i + 1 >= argv.size()) Usage("--wait takes a number of seconds");
      value = argv[++i];
    } else if (argv[i].starts_with(std::string(kWaitOption) + "=")) {
      value = argv[i].substr(kWaitOption.size() + 1);
    } else {
      rest.push_back(argv[i]);
      continue;
    }
    // stod stops at the first character it cannot use: "5s" leaves `used` at 1 of 2 characters and
    // is refused. "nan" is read in full, which is why the range test is written as !(seconds >=
    // 0).
    std::size_t used = 0;
    try {
      seconds = std::stod(value, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used == 0 || used != value.size() || !(seconds >= 0) || seconds > 86400) {
      Usage("--wait takes a number of seconds from 0 to 86400, not '" + value + "'");
    }
  }
  return rest;
}

int Dispatch(const Args& all, Console& io) {
  double wait = 0;
  const Args argv = TakeWait(all, wait);
  SetHoldWait(wait, &io.err);
  if (argv.empty()) Usage("no command given");
  // Looked for in all arguments before a command is chosen, so "backup DIR --help" prints the help
  // and backs up nothing.
  for (const std::string& a : argv) {
    if (a == "--help" || a == "-h") {
      io.out << HelpText();
      return kOk;
    }
    if (a == "--version") {
      io.out << "bravello (Bravello) " << kSuiteVersion << "\n";
      return kOk;
    }
  }
  std::string_view command = argv[0];
  Args args(argv.begin() + 1, argv.end());
  if (command == "help") {
    io.out << HelpText();
    return kOk;
  }
  if (command == "init") return RunInit(args, io);
  if (command == "settings") return RunSettings(args, io);
  if (command == "golfers") return RunGolfers(args, io);
  if (command == "courses") return RunCourses(args, io);
  if (command == "check") return RunCheck(args, io);
  if (command == "backup") return RunBackup(args, io);
  if (command == "restore") return RunRestore(args, io);
  if (command == "history") return RunHistory(args, io);
  if (command == "explain") return RunExplain(args, io);
  if (command == "list") return RunList(args, io);
  Usage("unknown command '" + std::string(command) + "'");
}

}  // namespace

int RunBravello(const Args& argv, Console& io) {
  std::ostream& err = io.err;
  // Whatever the command held it lets go when it ends, however it ends.
  struct Release {
    // The object stands outside the try block, so the holds go only after a handler below has
    // written its message.
    ~Release() { ReleaseHolds(); }
  } release;
  try {
    return Dispatch(argv, io);
  } catch (const UsageError& e) {
    err << "bravello: " << e.message << "\nTry 'bravello --help'.\n";
    return kUsage;
  } catch (const Refusal& e) {
    err << "bravello: " << e.message << "\n";
    return kRefused;
  } catch (const RunTimeError& e) {
    err << "bravello: " << e.detail << ": " << ErrorText(e.number) << "\n";
    return kRefused;
  } catch (const std::exception& e) {
    // Handlers are tried in order, so this general one stays last; std::bad_alloc, for one, ends
    // here.
    err << "bravello: " << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace bravello::tool
