// Shared pieces of the bravello command: its outcomes and exit statuses.
#pragma once

#include <string>
#include <vector>

namespace bravello::tool {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kRefused = 1;
constexpr int kUsage = 2;

// A command line that does not fit a command (exit status 2).
struct UsageError {
  std::string message;
};
// A command that was understood but not carried out; nothing was changed (exit status 1).
struct Refusal {
  std::string message;
};

[[noreturn]] void Usage(std::string message);
[[noreturn]] void Refuse(std::string message);

// The arguments after the command's name.
using Args = std::vector<std::string>;

// The whole text of the help.
std::string HelpText();

}  // namespace bravello::tool
