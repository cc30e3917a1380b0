// A file the bravello command writes for the user (a picture, a list), outside the club files.
#pragma once

#include <string>
#include <string_view>

namespace bravello::tool {

// True for a name the suite keeps for a file of a club directory (ITEM.* and MEMBERS.CSV).
bool IsClubFileName(std::string_view name);

// Writes `bytes` as the file `path`, replacing it: all of them or, on a failure, Refusal naming
// the file and the reason. A path that is a club file of the club directory `clubDir`, by its
// name in that directory or by being that very file (through another path, a symlink or a hard
// link), is refused and nothing is written.
void WriteOutputFile(const std::string& clubDir, const std::string& path, const std::string& bytes);

}  // namespace bravello::tool
