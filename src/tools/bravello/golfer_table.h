// The golfers as a table for the terminal: record number, password, names, start date, card
// number, mark, number of scores and the handicap with two decimals, as the screens show it.
#pragma once

#include <string>

#include "data/golfer_record.h"

namespace bravello::tool {

// The head line and the line of one record, without their line ends, in UTF-8.
std::string GolferTableHead();
std::string GolferTableLine(std::int64_t recordNumber, const GolferRecord& record);

}  // namespace bravello::tool
