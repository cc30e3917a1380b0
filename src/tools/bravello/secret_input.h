// Reading a secret from standard input: one line, never echoed on a terminal.
#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace bravello::tool {

// Overwrites the text's characters before it goes.
void Wipe(std::string& secret);

// Wipes the secret however the block is left.
struct Wiped {
  std::string& text;
  ~Wiped() { Wipe(text); }
};

// One line of `in` without its line end (LF or CR LF); nothing when the input ends before a
// character or a line end. With `terminal`, the prompt goes to `prompts` and the terminal of
// standard input does not echo while the line is typed (it echoes again afterwards, also when
// a signal ends the program meanwhile).
std::optional<std::string> ReadSecretLine(std::istream& in, bool terminal, std::ostream& prompts,
                                          std::string_view prompt);

}  // namespace bravello::tool
