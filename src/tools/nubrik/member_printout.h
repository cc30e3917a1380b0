// The printed member list: the lines after the printer's set-up line, without line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/member_list.h"

namespace bravello {

// The club name and date, the order, the column heads, then one line per golfer: a "*" for a
// record marked for deletion, card number, last and first name, handicap, total scores and
// start date, between 70-character rules from column 4.
std::vector<std::string> MemberListLines(const std::vector<GolferRecord>& members,
                                         MemberOrder order, std::string_view clubName,
                                         std::string_view date);

}  // namespace bravello
