// Finding the programs of the suite and starting one in place of the running program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bravello {

// The directory of the running program's file: /proc/self/exe, else the directory of argv[0].
std::string ProgramDirectory(const char* argv0);

// The named program in the club directory (the current one) first, then in `programDir`.
// Only a plain name is looked up; nothing when it is in neither.
std::optional<std::string> FindSuiteProgram(std::string_view name, const std::string& programDir);

// Replaces this process by the program at `path`; returns errno when that fails.
int ExecProgram(const std::string& path);

}  // namespace bravello
