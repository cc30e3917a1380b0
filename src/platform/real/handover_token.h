// The manager's authentication passed from one program of the suite to the next across exec,
// on an anonymous in-memory file that only a running program can hand down.
#pragma once

#include <optional>
#include <string>

namespace bravello {

// The environment variable naming the inherited descriptor.
inline constexpr const char* kTokenFdVariable = "BRAVELLO_MANAGER_FD";

// Puts the token on a descriptor that survives the next exec.
void PrepareTokenForExec(const std::string& token);

// The token handed down to this program, if any; the descriptor is closed and the variable
// removed, so it is taken only once and never passed on by accident.
std::optional<std::string> TakeInheritedToken();

}  // namespace bravello
