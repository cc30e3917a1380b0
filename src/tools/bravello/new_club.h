// The files of a new club directory: the default settings and, for a demo, a few courses and
// golfers with scores.
#pragma once

#include <string_view>
#include <vector>

#include "data/course_record.h"
#include "data/golfer_record.h"
#include "data/journal.h"
#include "data/settings_types.h"
#include "platform/filesystem.h"

namespace bravello::tool {

// The demo club's courses, in courseId order.
std::vector<CourseRecord> DemoCourses();
// The demo club's golfers in file order, card numbers 1, 2, ..., passwords stored raised.
std::vector<GolferRecord> DemoGolfers();
// The demo club's journal, stamped and in time order: each golfer's add and rounds, whose
// handicaps lead to the golfers' records.
std::vector<JournalEntry> DemoJournal();

// Writes a new club's files into `files`: ITEM.003 with the settings of a new club, ITEM.002 and
// ITEM.099 empty, or with `demo` ITEM.002 with the demo courses, ITEM.001 with the demo
// golfers and ITEM.005 with their journal. Returns the names written, ITEM.003 last.
std::vector<std::string_view> WriteNewClub(FileSystem& files, bool demo);

}  // namespace bravello::tool
