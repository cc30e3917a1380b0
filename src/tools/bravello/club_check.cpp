/*
 * Examines the files of a club one by one and puts what it finds into words, changing nothing.
 * Each file's check runs inside Checked, which turns a read error into a problem of that file, so
 * that one unreadable file does not stop the others. Results are sorted by weight: problems
 * concern a file as a whole, findings single records or values in it, and warnings are what
 * RunCheck prints without counting. CheckClub looks at the directory's entries first, then runs
 * the checks and drops the results for files already refused as entries.
 */
#include "club_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <type_traits>

#include "cli.h"
#include "club_entries.h"
#include "data/club_files.h"
#include "data/course_list.h"
#include "data/golfer_append.h"
#include "data/golfer_file.h"
#include "data/golfer_rules.h"
#include "data/purge_files.h"
#include "data/restore_files.h"
#include "data/settings_edit.h"
#include "golfer_csv.h"
#include "journal_check.h"
#include "kit/numtext.h"
#include "platform/cp437.h"
#include "platform/errors.h"
#include "records/handicap.h"
#include "setting_names.h"
#include "settings_file.h"

namespace bravello::tool {

namespace {

// A text of the files in quotes, as UTF-8 with every code as its glyph: a control code
// reaches the terminal as a picture, never as a command.
std::string Quoted(const std::string& codes) { return "\"" + Cp437ToUtf8(codes) + "\""; }

// "19.199999 (19.20)": the exact value, and beside it the screens' two decimals where those
// are not the same number.
std::string HandicapText(float value) {
  // The mask can put blanks in front of a short number, so they are cut off. The text is then read
  // back as a float, the type of the stored value: 13.68 comes back as the same float and is shown
  // once.
  std::string text = FormatMask("##.##", value);
  text = text.substr(text.find_first_not_of(' '));
  if (std::strtof(text.c_str(), nullptr) == value) return ShortestReal(value);
  return ShortestReal(value) + " (" + text + ")";
}

void CheckScore(std::string_view what, int score, bool zeroAllowed, std::vector<std::string>& out) {
  // Zero passes only where the caller lets it stand for no value, as for lastScore; in a slot that
  // totalScores counts, it is reported.
  if ((zeroAllowed && score == 0) || IsPlayableScore(score)) return;
  out.push_back(std::string(what) + " is " + std::to_string(score) + ", " +
                (zeroAllowed ? "neither 0 nor within " : "outside ") + PlayableScoresText());
}

void CheckRating(std::string_view what, float rating, bool zeroAllowed,
                 std::vector<std::string>& out) {
  if ((zeroAllowed && rating == 0) || IsPlayableRating(rating)) return;
  // An infinite or NaN rating gets words of its own, since naming the limits would not say what is
  // wrong with it.
  out.push_back(std::string(what) + " is " + ShortestReal(rating) + ", " +
                (!std::isfinite(rating) ? std::string("not a number")
                 : zeroAllowed          ? "neither 0 nor within " + PlayableRatingsText()
                                        : "outside " + PlayableRatingsText()));
}

std::string PartialRecord(std::size_t bytes, std::size_t recordSize, std::string_view after) {
  // With records of 100 bytes, a file of 250 ends in 50 bytes of a partial one. An empty file, or
  // one of whole records, gives an empty text, which callers take as nothing to report.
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
  // Lives outside the try, so what a check gathered before an error is kept and the error is added
  // behind it. A check that returns early, as for a file that does not exist, leaves it empty.
  FileProblems p{std::string(file), {}, {}, {}};
  try {
    // The parameters of the check choose what it may fill in: the whole FileProblems, problems and
    // warnings, or problems alone.
    if constexpr (std::is_invocable_v<decltype(check), FileProblems&>) {
      check(p);
    } else if constexpr (std::is_invocable_v<decltype(check), std::vector<std::string>&,
                                             std::vector<std::string>&>) {
      check(p.problems, p.warnings);
    } else {
      check(p.problems);
    }
  } catch (const RunTimeError& e) {
    // Only RunTimeError ends here; a Refusal passes through, which is why CheckSettingsFile
    // catches it itself.
    p.problems.push_back(std::string("cannot be read: ") + ErrorText(e.number));
  }
  return p;
}

// Every whole course record in file order (the course list reads them sorted).
std::vector<CourseRecord> CoursesInFileOrder(const std::string& bytes) {
  std::vector<CourseRecord> out;
  // Stops before a partial record at the end, which CheckCourseFile reports from the length.
  for (std::size_t at = 0; at + kCourseRecordSize <= bytes.size(); at += kCourseRecordSize) {
    out.push_back(DecodeCourse(std::span<const std::uint8_t, kCourseRecordSize>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, kCourseRecordSize)));
  }
  return out;
}

}  // namespace

// Judges one record by itself and leaves the record's number out of the texts; CheckGolferFile
// puts it in front. What needs other records, such as a password held twice, is not looked for
// here.
std::vector<std::string> RecordProblems(const GolferRecord& g) {
  std::vector<std::string> out;
  const bool countOk = g.totalScores >= 0 && g.totalScores <= kScoreSlots;
  if (!countOk) {
    out.push_back("totalScores is " + std::to_string(g.totalScores) + ", outside 0 to " +
                  std::to_string(kScoreSlots));
  }
  // A text in the right form that names no real day, such as 02-30-2026, is told apart from one
  // that is no date at all.
  if (const std::string date = g.startDate.Text(); !IsStoredDate(date)) {
    out.push_back("the start date " + Quoted(date) +
                  (IsDateForm(date) && !StoredDate(date) ? " is a day that does not exist"
                                                         : " is not a date as mm-dd-yyyy"));
  }
  // A count outside the slots is not used: as a loop bound it would lead past the end of the
  // arrays. The rounds are then left unchecked, the handicap is not.
  const int rounds = countOk ? g.totalScores : 0;
  for (int i = 1; i <= rounds; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    CheckScore("score " + std::to_string(i), g.scores[slot], false, out);
    CheckRating("rating " + std::to_string(i), g.ratings[slot], false, out);
    // The pair is compared only when both values pass alone, so that a bad score or rating is not
    // reported a second time. What is left is a mix such as a score of 9 holes beside a rating of
    // 18. Slots count from 1.
    if (IsPlayableScore(g.scores[slot]) && IsPlayableRating(g.ratings[slot]) &&
        !IsPlayableRound(g.scores[slot], g.ratings[slot])) {
      out.push_back("score " + std::to_string(i) + " " + std::to_string(g.scores[slot]) +
                    " and rating " + std::to_string(i) + " " + ShortestReal(g.ratings[slot]) +
                    " are not of one round (" + PlayableRoundsText() + ")");
    }
  }
  // Without rounds the last score and rating are not looked at; with rounds, 0 is still accepted
  // in them.
  if (rounds > 0) {
    CheckScore("lastScore", g.lastScore, true, out);
    CheckRating("lastRating", g.lastRating, true, out);
  }
  const float h = g.handicap;
  // Has to come first: every comparison with NaN by < or > is false, so the range test would let
  // it through. At most one line about the handicap is given for a record.
  if (!std::isfinite(h)) {
    out.push_back("the handicap is " + ShortestReal(h) + ", not a number");
  } else if (h < LowestHandicap() || h > kHighestHandicap) {
    out.push_back("the handicap is " + ShortestReal(h) + ", outside " + HandicapRangeText() +
                  ", the handicaps scores can give");
  } else if (std::optional<float> given = HandicapOfScores(g); given && *given != h) {
    // Compared exactly, not to two decimals: a stored 19.2 where the scores give 19.199999 is
    // reported, and HandicapText shows both forms so that the difference can be seen. When
    // HandicapOfScores gives no value, nothing is compared.
    out.push_back("the handicap is " + ShortestReal(h) + " where the scores give " +
                  HandicapText(*given));
  }
  return out;
}

FileProblems CheckGolferFile(FileSystem& files) {
  return Checked(kGolferFileName, [&](FileProblems& found) {
    std::vector<std::string>& out = found.findings;
    // A club without this file has nothing wrong with it here.
    if (!files.Exists(kGolferFileName)) return;
    std::unique_ptr<RecordFile> file =
        OpenGolferRecords(files, kGolferFileName, OpenMode::kReadOnly);
    if (std::string p =
            PartialRecord(file->Length(), kGolferRecordSize, " (the next add writes over it)");
        !p.empty()) {
      found.problems.push_back(p);
    }
    const std::int64_t count = GolferRecordsIn(file->Length());
    // Only the length was needed from this handle; it is closed before ForEachGolferRecord goes to
    // the file by its name.
    file.reset();
    // Too many golfers do not end the check; the records are still read and judged.
    if (count > kMaxGolfers) {
      found.problems.push_back("holds " + std::to_string(count) + " golfers, more than the " +
                               std::to_string(kMaxGolfers) +
                               " the modules keep: they refuse the file");
    }
    // Record numbers by stored password and by card number. The duplicates can be told only after
    // the last record, and the maps give them in key order.
    std::map<std::string, std::vector<std::size_t>> holders;
    std::map<int, std::vector<std::size_t>> cards;
    ForEachGolferRecord(files, kGolferFileName, [&](std::int64_t number, const GolferRecord& g) {
      const auto n = static_cast<std::size_t>(number);
      const std::string record = "record " + std::to_string(n) + ": ";
      std::string plain = LowerPassword(g.password);
      if (plain.empty()) {
        out.push_back(record + "the password is blank: no look-up finds the golfer");
      } else if (!CanStorePassword(plain)) {
        out.push_back(record + "the password is not one the modules can type or store");
      }
      // Blank passwords are gathered too, so two golfers without one are reported singly and as a
      // pair. The message names the records, never the password.
      holders[g.password.Text()].push_back(n);
      if (g.cardNumber < kLowestCardNumber) {
        out.push_back(record + "the card number is " + std::to_string(g.cardNumber) + ", below " +
                      std::to_string(kLowestCardNumber));
      } else {
        // Numbers below the lowest are kept out, since the line above has already reported them.
        cards[g.cardNumber].push_back(n);
      }
      for (const std::string& p : RecordProblems(g)) out.push_back(record + p);
    });
    for (const auto& [password, numbers] : holders) {
      if (numbers.size() > 1) {
        out.push_back("records " + Numbers(numbers) +
                      " have the same password: a look-up finds only one of them");
      }
    }
    for (const auto& [card, numbers] : cards) {
      if (numbers.size() > 1) {
        found.warnings.push_back("records " + Numbers(numbers) + " have the same card number " +
                                 std::to_string(card) +
                                 " (the modules give such numbers after a purge)");
      }
    }
  });
}

// Looks only for a partial record at the end; the contents of the removed golfers' records are not
// judged.
FileProblems CheckRemovedFile(FileSystem& files) {
  return Checked(kRemovedFileName, [&](std::vector<std::string>& out) {
    if (!files.Exists(kRemovedFileName)) return;
    std::uint64_t length = files.Open(kRemovedFileName, OpenMode::kReadOnly)->Length();
    if (std::string p = PartialRecord(length, kGolferRecordSize, ""); !p.empty()) out.push_back(p);
  });
}

FileProblems CheckCourseFile(FileSystem& files) {
  return Checked(kCourseFileName, [&](FileProblems& found) {
    std::vector<std::string>& out = found.problems;
    if (!files.Exists(kCourseFileName)) return;
    std::string bytes = files.ReadAll(kCourseFileName);
    if (std::string p = PartialRecord(bytes.size(), kCourseRecordSize, ""); !p.empty()) {
      out.push_back(p);
    }
    std::vector<CourseRecord> courses = CoursesInFileOrder(bytes);
    // The check goes on with all the records, also those beyond the limit.
    if (courses.size() > static_cast<std::size_t>(kMaxCourses)) {
      out.push_back("holds " + std::to_string(courses.size()) + " courses; the modules show and " +
                    "find only the first " + std::to_string(kMaxCourses));
    }
    // Compares neighbours only, starting at the second course, so a file with none or one is
    // skipped. Ids in the order A, C, B give one line, for records 2 and 3. Equal ids are reported
    // as held twice when they stand side by side; in A, B, A the second A shows up as out of
    // order.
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
    for (std::size_t n = 1; n <= courses.size(); ++n) {
      const CourseRecord& c = courses[n - 1];
      for (int k = 1; k <= kCourseRatings; ++k) {
        const float rating = c.courseRatings[static_cast<std::size_t>(k)];
        if (IsCourseRating(rating)) continue;
        // A finding, not a problem: a wrong rating spoils one course, while the faults above
        // concern the file's structure.
        found.findings.push_back(
            "record " + std::to_string(n) + ": course " + Quoted(CourseKey(c)) + ": rating " +
            std::to_string(k) + " is " + ShortestReal(rating) + ", " +
            (std::isfinite(rating) ? "neither 0 nor within " + PlayableRatingsText()
                                   : std::string("not a number")));
      }
    }
  });
}

FileProblems CheckSettingsFile(FileSystem& files) {
  return Checked(
      kSettingsFileName, [&](std::vector<std::string>& out, std::vector<std::string>& warnings) {
        Settings s;
        // A file that does not decode is a result here, not an end of the command. The return
        // below keeps the warnings from being drawn from settings that were never filled in.
        try {
          s = DecodeSettingsRaw(ReadSettingsRaw(files, std::string(kSettingsFileName)),
                                std::string(kSettingsFileName));
        } catch (const Refusal& r) {
          // The messages begin with the file's name.
          out.push_back(r.message.substr(kSettingsFileName.size() + 2));
          return;
        }
        // Gives one warning at most: HotKeyNotice is asked only about a code that is a letter.
        if (!IsHotKeyLetter(s.hotKeyLetter)) {
          warnings.push_back("the hot-key letter is code " + std::to_string(s.hotKeyLetter) +
                             ", not a letter A to Z: no key combination of a keyboard makes it");
        } else if (std::string w = HotKeyNotice(s.hotKeyLetter); !w.empty()) {
          warnings.push_back(w);
        }
        if (!IsHolesPerRound(s.holesPerRound)) {
          warnings.push_back("the holes per round are " + Quoted(s.holesPerRound) +
                             ", neither 9 nor 18: score entry takes the limits of 18 holes");
        }
      });
}

// Asks which way the recovery would go without starting it; every answer other than kComplete is
// worded as a rollback. The view points to a literal and stays valid.
std::string_view PurgeRecoveryWords(FileSystem& files) {
  return PlannedPurgeRecovery(files) == PurgeRecovery::kComplete ? "completes the purge"
                                                                 : "rolls the purge back";
}

// "restore" stands where other results have a file's name, as the leftovers of a restore are not
// one club file; RunCheck prints it in front of the line.
FileProblems CheckRestoreLeftovers(FileSystem& files) {
  return Checked("restore", [&](std::vector<std::string>& out) {
    if (std::optional<std::string> leftovers = DescribeRestoreLeftovers(files)) {
      out.push_back(*leftovers + "; MARDEK or PELWIN finishes it when it starts");
    }
  });
}

FileProblems CheckPurgeLeftovers(FileSystem& files) {
  return Checked("purge", [&](std::vector<std::string>& out) {
    if (std::optional<std::string> leftovers = DescribePurgeLeftovers(files)) {
      out.push_back(*leftovers + "; MARDEK or PELWIN " + std::string(PurgeRecoveryWords(files)) +
                    " when it starts");
    }
    // Tested apart from the purge's leftovers, so both can be reported in one run.
    if (files.Exists(kNewGolferFileName)) {
      out.push_back(std::string(kNewGolferFileName) + " is left from an import that was cut " +
                    "off; ITEM.001 is whole without it, and the next import replaces it");
    }
  });
}

// Call it inside an operation on the directory, as RunCheck does; otherwise the work files of a
// purge or import under way would be reported as leftovers.
std::vector<FileProblems> CheckClub(PosixFileSystem& files) {
  std::vector<FileProblems> out;
  std::vector<std::string> refused;
  for (EntryProblems& e : CheckClubEntries(files)) {
    // Copies the name before the next line moves the problems away.
    if (e.refused) refused.push_back(e.problems.file);
    out.push_back(std::move(e.problems));
  }
  // All the checks run, in the order their results are listed, whether or not an entry was
  // refused; the choice is made afterwards.
  std::vector<FileProblems> checked = {
      CheckGolferFile(files),           CheckRemovedFile(files),
      CheckCourseFile(files),           CheckSettingsFile(files),
      CheckManagerPasswordFile(files),  CheckJournal(files),
      CheckPasswordFailuresFile(files), CheckRestoreLeftovers(files),
      CheckPurgeLeftovers(files)};
  for (FileProblems& p : checked) {
    // A refused entry, such as a link in place of a club file, has been reported already, and a
    // second result under the same name is left out. Results without any problem are passed on
    // too; RunCheck prints nothing for them.
    if (std::find(refused.begin(), refused.end(), p.file) == refused.end()) {
      out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace bravello::tool
