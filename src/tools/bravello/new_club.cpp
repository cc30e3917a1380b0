/*
 * Creates the starting files of a club directory and collects each name once its write has
 * returned. Courses, removed golfers and settings are written in both cases, golfers and the
 * journal only for a demo. The settings come last, after the rest has succeeded.
 */
#include "new_club.h"

#include <stdexcept>
#include <string>

#include "data/course_list.h"
#include "data/golfer_file.h"
#include "data/record_file.h"
#include "data/settings.h"
#include "data/settings_edit.h"

namespace bravello::tool {

std::vector<std::string_view> WriteNewClub(FileSystem& files, bool demo) {
  std::vector<std::string_view> names;

  // The course file is written as TALBEN writes it: checked and in courseId order.
  CourseList courses;
  if (demo) {
    for (const CourseRecord& c : DemoCourses()) {
      // A refused course here is a mistake in the built-in data, not in user input, hence
      // logic_error; it is thrown before the first file is written.
      if (CourseRefusal r = courses.Add(c); r != CourseRefusal::kNone) {
        throw std::logic_error("demo course " + c.courseId.Trimmed() + ": " +
                               std::string(CourseRefusalText(r)));
      }
    }
  }
  courses.Write(files);
  names.push_back(kCourseFileName);

  if (demo) {
    auto golfers = OpenGolferRecords(files, kGolferFileName, OpenMode::kCreateNew);
    std::vector<GolferRecord> list = DemoGolfers();
    for (std::size_t i = 0; i < list.size(); ++i) {
      // Record numbers start at 1, so list[0] becomes record 1.
      WriteGolferRecord(*golfers, static_cast<std::int64_t>(i + 1), list[i]);
    }
    names.push_back(kGolferFileName);
    std::string lines;
    for (const JournalEntry& e : DemoJournal()) lines += FormatJournalLine(e);
    files.AppendLines(kJournalFileName, lines, JournalHeaderLine());
    names.push_back(kJournalFileName);
  }

  // Opened only to create it: the returned handle is dropped at once, which leaves a file without
  // records.
  OpenGolferRecords(files, kRemovedFileName, OpenMode::kCreateNew);
  names.push_back(kRemovedFileName);

  // The defaults hold only characters every field can store.
  WriteSettingsFile(files, EncodeSettings(DefaultSettings()).value());
  names.push_back(kSettingsFileName);
  return names;
}

}  // namespace bravello::tool
