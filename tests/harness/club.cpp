#include "harness/club.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/golfer_file.h"
#include "data/journal.h"
#include "data/journal_events.h"
#include "data/record_file.h"
#include "data/settings.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {

void MakeExecutable(const TempDir& dir, const std::string& name) {
  // The temporary stream closes at the end of this statement, so the file exists with its text
  // before chmod. HeadlessMachine::FindProgram needs a regular file with the owner's execute bit.
  std::ofstream(dir.File(name)) << "#!/bin/sh\n";
  ::chmod(dir.File(name).c_str(), 0755);
}

void WriteSettings(const TempDir& dir, const Settings& settings) {
  std::optional<RawSettings> raw = EncodeSettings(settings);
  // Thrown before the directory is opened, so settings that cannot be encoded leave an earlier
  // file as it was.
  if (!raw) throw std::runtime_error("settings cannot be stored");
  PosixFileSystem files(dir.Path());
  WriteSettingsFile(files, *raw);
}

void WriteDefaultSettings(const TempDir& dir) { WriteSettings(dir, DefaultSettings()); }

GolferRecord MakeGolfer(std::string_view password, std::string_view lastName,
                        std::string_view firstName, int cardNumber) {
  GolferRecord r;
  StorePassword(r, password);
  r.startDate.Set("01-15-2026");
  r.lastName.Set(lastName);
  r.firstName.Set(firstName);
  // Stored in 16 bits: a card number above 32767 would not survive the cast.
  r.cardNumber = static_cast<std::int16_t>(cardNumber);
  r.addMark = 'A';
  return r;
}

void WriteGolfers(const TempDir& dir, const std::vector<GolferRecord>& golfers,
                  std::string_view name) {
  PosixFileSystem files(dir.Path());
  // The old file goes first, so a shorter list leaves no records of a longer one behind it.
  if (files.Exists(name)) files.Remove(name);
  auto file = OpenGolferRecords(files, name, OpenMode::kCreateNew);
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    // Record numbers start at 1: golfers[0] becomes record 1.
    WriteGolferRecord(*file, static_cast<std::int64_t>(i + 1), golfers[i]);
  }
}

std::vector<GolferRecord> ReadGolfers(const TempDir& dir, std::string_view file) {
  PosixFileSystem files(dir.Path());
  // A missing file reads as an empty list, not as an error.
  if (!files.Exists(file)) return {};
  auto f = OpenGolferRecords(files, file, OpenMode::kReadOnly);
  return ReadAllGolferRecords(*f);
}

CourseRecord MakeCourse(std::string_view id, std::string_view name, std::vector<float> ratings) {
  CourseRecord c;
  c.courseId.Set(id);
  c.courseName.Set(name);
  // Ratings count from 1 in the record: ratings[0] goes to courseRatings[1]. Values beyond
  // kCourseRatings are dropped, and slots without a value stay as constructed.
  for (std::size_t k = 0; k < ratings.size() && k < kCourseRatings; ++k)
    c.courseRatings[k + 1] = ratings[k];
  return c;
}

void WriteCourses(const TempDir& dir, const std::vector<CourseRecord>& courses) {
  PosixFileSystem files(dir.Path());
  if (files.Exists(kCourseFileName)) files.Remove(kCourseFileName);
  RecordFile file(files, std::string(kCourseFileName), kCourseRecordSize, OpenMode::kCreateNew);
  for (std::size_t i = 0; i < courses.size(); ++i) {
    CourseBytes bytes = EncodeCourse(courses[i]);
    file.Write(static_cast<std::int64_t>(i + 1), bytes);
  }
}

void MakeFaultClub(const TempDir& dir) {
  WriteDefaultSettings(dir);
  GolferRecord ace = MakeGolfer("ACE", "PALMER", "ARNOLD", 1);
  // Rounds also count from 1, so totalScores must match the last slot filled. The handicap is set
  // outright, not worked out from these rounds.
  ace.totalScores = 2;
  ace.scores[1] = 85;
  ace.ratings[1] = 71.5F;
  ace.scores[2] = 90;
  ace.ratings[2] = 70.0F;
  ace.handicap = 13.44F;
  GolferRecord bob = MakeGolfer("BOB", "HOPE", "BOB", 2);
  bob.deleteMark = '*';
  // Record and card numbers differ on purpose of order: BOB (card 2) is record 1 and ACE (card 1)
  // is record 2, so code that takes one for the other gets the wrong golfer.
  WriteGolfers(dir, {bob, ace, MakeGolfer("CAT", "STEVENS", "CAT", 3)});
  WriteGolfers(dir, {MakeGolfer("OLD", "GONE", "LONG", 9)}, kRemovedFileName);
  WriteCourses(dir, {MakeCourse("AUG", "AUGUSTA", {70.1F, 71.2F, 72.3F, 73.4F, 74.5F, 75.6F}),
                     MakeCourse("PINE", "PINEHURST", {68.8F, 69.0F, 69.2F, 69.4F, 69.6F, 69.8F})});
  for (const std::string& name : kStandInPrograms) MakeExecutable(dir, name);
}

void SetModifiedAgo(const std::string& path, int secondsAgo) {
  // UTIME_OMIT leaves the access time alone; the second entry is the modification time.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - secondsAgo, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    throw std::runtime_error("cannot set the time of " + path);
  }
}

void JournalledAgo(const TempDir& dir, int secondsAgo, std::size_t length) {
  const std::time_t then = std::time(nullptr) - secondsAgo;
  struct tm utc {};
  ::gmtime_r(&then, &utc);
  // struct tm counts years from 1900 and months from 0. The fields are UTC, which agrees with the
  // offset of 0 at the end.
  const LocalDateTime at{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                         utc.tm_min,         utc.tm_sec,     0,           0};
  JournalEntry line = ClubEntry(JournalEvent::kSettings, "The Bravello", "");
  line.item = "clubName";
  const JournalStamp stamp = MakeJournalStamp(at, "bravello", "-");
  line.time = stamp.time;
  line.program = stamp.program;
  line.terminal = stamp.terminal;
  // Measured while newValue is still empty and the other fields are set, so the padding makes up
  // the difference: with 150 bare bytes and a length of 4096 it is 3946. A length at or below the
  // bare size, such as the default 0, adds none.
  const std::size_t bare = JournalHeaderLine().size() + FormatJournalLine(line).size();
  line.newValue = std::string(length > bare ? length - bare : 0, 'x');
  dir.Write("ITEM.005", JournalHeaderLine() + FormatJournalLine(line));
  // Runs after the journal is written, since a later write would give it the present time again.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    if (e.path().filename().string().starts_with("ITEM."))
      SetModifiedAgo(e.path().string(), secondsAgo);
  }
}

}  // namespace bravello::test
