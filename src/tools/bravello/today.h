// Today's date by the computer's clock and time zone.
#pragma once

#include <string>

namespace bravello::tool {

// mm-dd-yyyy, as the modules store a start date.
std::string TodayText();
// yyyy-mm-dd, for headings.
std::string TodayIso();

}  // namespace bravello::tool
