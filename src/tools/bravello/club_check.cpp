#include "club_check.h"

#include <algorithm>
#include <map>
#include <utility>

#include "cli.h"
#include "club_entries.h"
#include "data/course_list.h"
#include "data/golfer_file.h"
#include "data/manager_password.h"
#include "data/purge_files.h"
#include "journal_check.h"
#include "platform/errors.h"
#include "platform/password_hash.h"
#include "setting_names.h"
#include "settings_file.h"

namespace bravello::tool {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string PartialRecord(std::size_t bytes, std::size_t recordSize, std::string_view after) {
  std::size_t tail = bytes % recordSize;
  if (tail == 0) return "";
  return "ends in " + std::to_string(tail) + " bytes of a partial record" + std::string(after);
}

// "3 and 7", "3, 7 and 9".
std::string Numbers(const std::vector<std::size_t>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

// Runs the check of one file; a file that cannot be read is a problem of its own.
FileProblems Checked(std::string_view file, auto&& check) {
  FileProblems p{std::string(file), {}, {}};
  try {
    check(p.problems);
  } catch (const RunTimeError& e) {
    p.problems.push_back(std::string("cannot be read: ") + ErrorText(e.number));
  }
  return p;
}

// Every whole course record in file order (the course list reads them sorted).
std::vector<CourseRecord> CoursesInFileOrder(const std::string& bytes) {
  std::vector<CourseRecord> out;
  for (std::size_t at = 0; at + kCourseRecordSize <= bytes.size(); at += kCourseRecordSize) {
    out.push_back(DecodeCourse(std::span<const std::uint8_t, kCourseRecordSize>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, kCourseRecordSize)));
  }
  return out;
}

}  // namespace

FileProblems CheckGolferFile(FileSystem& files) {
  return Checked(kGolferFileName, [&](std::vector<std::string>& out) {
    if (!files.Exists(kGolferFileName)) return;
    std::unique_ptr<RecordFile> file =
        OpenGolferRecords(files, kGolferFileName, OpenMode::kReadOnly);
    if (std::string p =
            PartialRecord(file->Length(), kGolferRecordSize, " (the next add writes over it)");
        !p.empty()) {
      out.push_back(p);
    }
    std::vector<GolferRecord> golfers = ReadAllGolferRecords(*file);
    if (golfers.size() > static_cast<std::size_t>(kMaxGolfers)) {
      out.push_back("holds " + std::to_string(golfers.size()) + " golfers, more than the " +
                    std::to_string(kMaxGolfers) + " the modules keep: they refuse the file");
    }
    std::map<std::string, std::vector<std::size_t>> holders;
    for (std::size_t n = 1; n <= golfers.size(); ++n) {
      const GolferRecord& g = golfers[n - 1];
      const std::string record = "record " + std::to_string(n) + ": ";
      std::string plain = LowerPassword(g.password);
      if (plain.empty()) {
        out.push_back(record + "the password is blank: no look-up finds the golfer");
      } else if (!CanStorePassword(plain)) {
        out.push_back(record + "the password is not one the modules can type or store");
      }
      holders[g.password.Text()].push_back(n);
      if (g.totalScores < 0 || g.totalScores > kScoreSlots) {
        out.push_back(record + "totalScores is " + std::to_string(g.totalScores) +
                      ", outside 0 to " + std::to_string(kScoreSlots));
      }
    }
    for (const auto& [password, numbers] : holders) {
      if (numbers.size() > 1) {
        out.push_back("records " + Numbers(numbers) +
                      " have the same password: a look-up finds only one of them");
      }
    }
  });
}

FileProblems CheckRemovedFile(FileSystem& files) {
  return Checked(kRemovedFileName, [&](std::vector<std::string>& out) {
    if (!files.Exists(kRemovedFileName)) return;
    std::uint64_t length = files.Open(kRemovedFileName, OpenMode::kReadOnly)->Length();
    if (std::string p = PartialRecord(length, kGolferRecordSize, ""); !p.empty()) out.push_back(p);
  });
}

FileProblems CheckCourseFile(FileSystem& files) {
  return Checked(kCourseFileName, [&](std::vector<std::string>& out) {
    if (!files.Exists(kCourseFileName)) return;
    std::string bytes = files.ReadAll(kCourseFileName);
    if (std::string p = PartialRecord(bytes.size(), kCourseRecordSize, ""); !p.empty()) {
      out.push_back(p);
    }
    std::vector<CourseRecord> courses = CoursesInFileOrder(bytes);
    if (courses.size() > static_cast<std::size_t>(kMaxCourses)) {
      out.push_back("holds " + std::to_string(courses.size()) + " courses; the modules show and " +
                    "find only the first " + std::to_string(kMaxCourses));
    }
    for (std::size_t n = 2; n <= courses.size(); ++n) {
      std::string before = CourseKey(courses[n - 2]);
      std::string id = CourseKey(courses[n - 1]);
      const std::string records =
          "records " + std::to_string(n - 1) + " and " + std::to_string(n) + ": ";
      if (id == before) {
        out.push_back(records + "the course id " + Quoted(id) + " twice");
      } else if (CourseKeyLess(id, before)) {
        out.push_back(records + Quoted(before) + " before " + Quoted(id) +
                      ": out of courseId order, so the modules cannot find some courses");
      }
    }
  });
}

FileProblems CheckSettingsFile(FileSystem& files) {
  std::vector<std::string> warnings;
  FileProblems p = Checked(kSettingsFileName, [&](std::vector<std::string>& out) {
    try {
      const Settings s = DecodeSettingsRaw(ReadSettingsRaw(files, std::string(kSettingsFileName)),
                                           std::string(kSettingsFileName));
      if (std::string w = HotKeyNotice(s.hotKeyLetter); !w.empty()) warnings.push_back(w);
    } catch (const Refusal& r) {
      // The messages begin with the file's name.
      out.push_back(r.message.substr(kSettingsFileName.size() + 2));
    }
  });
  p.warnings = std::move(warnings);
  return p;
}

FileProblems CheckManagerPasswordFile(FileSystem& files) {
  return Checked(kManagerPasswordFileName, [&](std::vector<std::string>& out) {
    const ManagerPassword stored = ReadManagerPassword(files);
    if (stored.state == ManagerPassword::State::kDamaged ||
        (stored.state == ManagerPassword::State::kSet && !IsUsablePasswordHash(stored.hash))) {
      const std::string problem = stored.state == ManagerPassword::State::kDamaged
                                      ? stored.problem
                                      : "holds a hash no password can match";
      out.push_back(problem +
                    ": no password opens the manager's module until bravello settings DIR "
                    "--manager-password sets one");
    }
  });
}

std::string_view PurgeRecoveryWords(FileSystem& files) {
  return PlannedPurgeRecovery(files) == PurgeRecovery::kComplete ? "completes the purge"
                                                                 : "rolls the purge back";
}

FileProblems CheckPurgeLeftovers(FileSystem& files) {
  return Checked("purge", [&](std::vector<std::string>& out) {
    if (std::optional<std::string> leftovers = DescribePurgeLeftovers(files)) {
      out.push_back(*leftovers + "; MARDEK or PELWIN " + std::string(PurgeRecoveryWords(files)) +
                    " when it starts");
    }
  });
}

std::vector<FileProblems> CheckClub(PosixFileSystem& files) {
  std::vector<FileProblems> out;
  std::vector<std::string> refused;
  for (EntryProblems& e : CheckClubEntries(files)) {
    if (e.refused) refused.push_back(e.problems.file);
    out.push_back(std::move(e.problems));
  }
  std::vector<FileProblems> checked = {CheckGolferFile(files),          CheckRemovedFile(files),
                                       CheckCourseFile(files),          CheckSettingsFile(files),
                                       CheckManagerPasswordFile(files), CheckJournal(files),
                                       CheckPurgeLeftovers(files)};
  for (FileProblems& p : checked) {
    if (std::find(refused.begin(), refused.end(), p.file) == refused.end()) {
      out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace bravello::tool
