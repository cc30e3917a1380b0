#include "launch/launch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bravello_version.h"
#include "frame/program_main.h"
#include "platform/real/real_machine.h"

namespace bravello {

namespace {

constexpr int kUsageStatus = 2;

// The programs take no arguments: --version alone prints the version, anything else the usage.
// Either way nothing of the terminal or the club directory is touched.
int AnswerArguments(char** argv, const std::string& program) {
  if (argv[2] == nullptr && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Bravello) %.*s\n", program.c_str(), static_cast<int>(kSuiteVersion.size()),
                kSuiteVersion.data());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::fprintf(stderr,
               "usage: %s | %s --version   (no other arguments; run it in the club directory)\n",
               program.c_str(), program.c_str());
  return kUsageStatus;
}

}  // namespace

int LaunchProgram(char** argv, const Profile& profile, const MainMenu& mainMenu) {
  const std::string program(profile.name);
  if (argv[0] != nullptr && argv[1] != nullptr) return AnswerArguments(argv, program);
  try {
    ProgramOutcome outcome;
    {
      std::unique_ptr<Machine> machine = MakeRealMachine(argv[0]);
      Module module(*machine, profile);
      outcome = ProgramMain(module, mainMenu);
    }
    if (!outcome.report.empty()) std::fprintf(stderr, "%s\n", outcome.report.c_str());
    return outcome.status;
  } catch (...) {
    std::fprintf(stderr, "%s: cannot start\n", program.c_str());
    return 1;
  }
}

}  // namespace bravello
