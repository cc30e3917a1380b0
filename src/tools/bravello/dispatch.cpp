#include <exception>
#include <new>
#include <string_view>

#include "bravello_version.h"
#include "commands.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

int Dispatch(const Args& argv, Console& io) {
  if (argv.empty()) Usage("no command given");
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
    err << "bravello: " << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace bravello::tool
