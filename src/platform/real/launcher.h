// Finding the programs of the suite and starting one in place of the running program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace bravello {

// The directory of the running program's file: /proc/self/exe, else the directory of argv[0].
std::string ProgramDirectory(const char* argv0);

// The named program (a plain name only) in `programDir`, the installed suite. A program of the
// club's (kClub) that the suite has none of may come from the club directory (the current
// one), when it is a file there with one name, owned by this user or root and writable by
// nobody else: otherwise RunTimeError 70, which names the reason. Nothing when there is none.
std::optional<std::string> FindSuiteProgram(std::string_view name, const std::string& programDir,
                                            ProgramKind kind);

// Replaces this process by the program at `path`; returns errno when that fails. A program
// outside `programDir` is checked again as FindSuiteProgram checks it, on the very file that
// is started, so that nothing put in its place meanwhile runs.
int ExecProgram(const std::string& path, const std::string& programDir);

}  // namespace bravello
