// Golfer files read and written whole in blocks: every record visited in file order, and the
// golfer file written anew as its records followed by new ones, in place only when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "data/golfer_record.h"
#include "platform/filesystem.h"

namespace bravello {

// Calls `visit` with every whole record of the named golfer-record file and its record number,
// in file order, reading large blocks; nothing for a missing file.
void ForEachGolferRecord(FileSystem& files, std::string_view name,
                         const std::function<void(std::int64_t, const GolferRecord&)>& visit);

// Writes ITEM.001 anew as its first `keep` whole records and then `added`, in blocks, into
// ITEM.001.new (made anew, with the mode, group and owner of ITEM.001), which is flushed and
// put in place of ITEM.001: the golfer file is always the old one or the new one. The work
// file goes again when anything fails.
void AppendGolfersWhole(FileSystem& files, std::int64_t keep, std::span<const GolferBytes> added);

}  // namespace bravello
