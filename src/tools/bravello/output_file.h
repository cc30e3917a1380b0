// A file the bravello command writes for the user (a picture, a list), outside the club files.
#pragma once

#include <string>

namespace bravello::tool {

// Writes `bytes` as the file `path`, replacing it: all of them or, on a failure, Refusal naming
// the file and the reason.
void WriteOutputFile(const std::string& path, const std::string& bytes);

}  // namespace bravello::tool
