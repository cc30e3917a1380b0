// bravello: the admin command of a club directory.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "cli.h"
#include "commands.h"
#include "platform/errors.h"

namespace {

using namespace bravello;
using namespace bravello::tool;

int Dispatch(int argc, char** argv) {
  if (argc < 2) Usage("no command given");
  std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << HelpText();
    return kOk;
  }
  Args args(argv + 2, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << HelpText();
      return kOk;
    }
  }
  if (command == "init") return RunInit(args);
  if (command == "settings") return RunSettings(args);
  if (command == "golfers") return RunGolfers(args);
  if (command == "courses") return RunCourses(args);
  if (command == "check") return RunCheck(args);
  Usage("unknown command '" + std::string(command) + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Dispatch(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "bravello: " << e.message << "\nTry 'bravello --help'.\n";
    return kUsage;
  } catch (const Refusal& e) {
    std::cerr << "bravello: " << e.message << "\n";
    return kRefused;
  } catch (const RunTimeError& e) {
    std::cerr << "bravello: " << e.detail << ": " << ErrorText(e.number) << " (error "
              << e.number << ")\n";
    return kRefused;
  } catch (const std::exception& e) {
    std::cerr << "bravello: " << e.what() << "\n";
    return kRefused;
  }
}
