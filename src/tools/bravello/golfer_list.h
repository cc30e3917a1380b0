// The golfers as bravello golfers lists them (golfers_command.cpp), for the commands that list
// some of them: the found ones, the removed ones.
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "commands.h"
#include "data/club_files.h"
#include "data/golfer_record.h"
#include "platform/filesystem.h"

namespace bravello::tool {

// Every whole record of a file of golfer records in file order; none when it is missing.
std::vector<GolferRecord> ReadGolfers(FileSystem& files, std::string_view name = kGolferFileName);

// The table, and the --csv lines with their header; `numbers` gives each golfer's record number
// in its file (1, 2, ... when empty).
void List(const std::vector<GolferRecord>& golfers, std::ostream& out,
          const std::vector<int>& numbers = {});
void ListCsv(const std::vector<GolferRecord>& golfers, std::ostream& out,
             const std::vector<int>& numbers = {});

// bravello golfers DIR --find TEXT | --removed [--find TEXT] [--csv]
int RunGolferLookup(const Args& args, Console& io);
// bravello golfers DIR reinstate CARD | --record N
int RunReinstate(const Args& args, Console& io);

}  // namespace bravello::tool
