// Club files for scenario tests: settings, golfers and courses written through the data layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/course_record.h"
#include "data/golfer_record.h"
#include "data/settings_edit.h"
#include "data/settings_types.h"
#include "harness/headless_machine.h"

namespace bravello::test {

// The settings `bravello init` writes: DefaultSettings() of the data layer.
void WriteSettings(const TempDir& dir, const Settings& settings);
void WriteDefaultSettings(const TempDir& dir);

// A stand-in program file of the suite (or an exit program) that StartProgram can find.
void MakeExecutable(const TempDir& dir, const std::string& name);

// A new golfer as the add dialog makes one, with the password stored raised.
GolferRecord MakeGolfer(std::string_view password, std::string_view lastName,
                        std::string_view firstName, int cardNumber = 1);
void WriteGolfers(const TempDir& dir, const std::vector<GolferRecord>& golfers,
                  std::string_view file = "ITEM.001");
std::vector<GolferRecord> ReadGolfers(const TempDir& dir, std::string_view file = "ITEM.001");

// The small club of the fault, kill-free and journal tests: default settings; ACE (card 1, two
// rounds, handicap 13.44), BOB (card 2, marked) and CAT (card 3) in ITEM.001, BOB first; an
// older removed golfer in ITEM.099; two courses; and stand-ins of the programs the modules start.
void MakeFaultClub(const TempDir& dir);
inline const std::vector<std::string> kStandInPrograms = {"MARDEK", "PELWIN", "SIVREL"};

// The club's last change a while ago: a journal of one settings line stamped `secondsAgo`
// before now (its value padded so that the journal is `length` bytes, when given), and the
// times of the club files and the journal set to that moment.
void JournalledAgo(const TempDir& dir, int secondsAgo, std::size_t length = 0);
// Sets the modification time of a file to `secondsAgo` before now.
void SetModifiedAgo(const std::string& path, int secondsAgo);

CourseRecord MakeCourse(std::string_view id, std::string_view name, std::vector<float> ratings);
void WriteCourses(const TempDir& dir, const std::vector<CourseRecord>& courses);

}  // namespace bravello::test
