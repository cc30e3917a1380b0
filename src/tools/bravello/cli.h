// Shared pieces of the bravello command: its outcomes, argument and value parsing, and the
// text forms of values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// A decimal integer in [low, high], the whole text; nothing otherwise.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low,
                                         std::int64_t high);
// A finite single-precision real, the whole text in decimal form; nothing otherwise.
std::optional<float> ParseReal(std::string_view text);
// The shortest decimal text that reads back as the same single.
std::string RealText(float value);

// True when every character is printable ASCII (32 to 126).
bool IsPrintableAscii(std::string_view text);
// The text without its trailing blanks.
std::string_view TrimRight(std::string_view text);

}  // namespace bravello::tool
