// bravello courses DIR [add ID NAME R1 R2 R3 R4 R5 R6 | remove ID]: the course file ITEM.002,
// kept in courseId order by the course list the course module uses.
#include <iomanip>

#include "club_check.h"
#include "club_dir.h"
#include "commands.h"
#include "data/course_list.h"
#include "data/journal_events.h"
#include "data/settings_edit.h"
#include "journal_command.h"
#include "kit/numtext.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

void List(const CourseList& list, std::ostream& out) {
  if (list.Count() == 0) {
    out << "No courses.\n";
    return;
  }
  out << "I.D. Course name                         Ratings 1 to 6\n";
  for (const CourseRecord& c : list.Courses()) {
    out << Cp437ToUtf8(c.courseId.Text()) << ' ' << Cp437ToUtf8(c.courseName.Text());
    // Ratings count from 1, as on the command line, so slot 0 of the array is passed over.
    for (int k = 1; k <= kCourseRatings; ++k) {
      out << ' ' << std::setw(5)
          << FormatMask("##.#", c.courseRatings[static_cast<std::size_t>(k)]);
    }
    out << '\n';
  }
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The refusal's sentence as a part of a message: "a course name is 1 to 34 characters".
std::string RefusalPart(CourseRefusal refusal) {
  std::string text(CourseRefusalText(refusal));
  if (!text.empty() && text.back() == '.') text.pop_back();
  // Only an ASCII capital is lowered, so a sentence that starts with any other character goes into
  // the message as it stands.
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

[[noreturn]] void RefuseCourse(CourseRefusal refusal, std::string_view id) {
  Refuse("course " + Quoted(id) + ": " + RefusalPart(refusal) + "; nothing was changed");
}

// The name typed in UTF-8 as the codes of code page 437 the course file holds.
std::string NameCodes(const std::string& name) {
  // The name is decoded and turned into codes one character at a time, and the first character
  // without a code ends the command. Every refusal here comes before the caller writes anything,
  // so "nothing was changed" holds.
  const std::string refused = "course name " + Quoted(name) + ": ";
  std::optional<std::u32string> chars = DecodeUtf8(name);
  if (!chars) Refuse(refused + "not valid UTF-8; nothing was changed");
  std::string codes;
  for (char32_t c : *chars) {
    std::optional<std::uint8_t> code = UnicodeToCp437(c);
    if (!code) {
      std::string shown;
      AppendUtf8(c, shown);
      Refuse(refused +
             (c < 0x20 || c == 0x7F ? std::string("control characters cannot be stored")
                                    : Quoted(shown) + " is not a character of the screen (code "
                                                      "page 437)") +
             "; nothing was changed");
    }
    codes.push_back(static_cast<char>(*code));
  }
  // The check runs on the codes, not on the UTF-8 bytes, because the file stores codes: "é" is two
  // bytes as typed but counts as one here. The length in the message is counted the same way.
  if (CourseRefusal r = CheckCourseName(codes); r != CourseRefusal::kNone) {
    Refuse(refused + RefusalPart(r) + " (it has " + std::to_string(codes.size()) +
           "); nothing was changed");
  }
  return codes;
}

// Relies on RunCourses having checked the count of arguments: args[2] is the id, args[3] the name
// and args[4] to args[9] the ratings. Rating k is read from args[3 + k] and stored in slot k, so
// slot 0 stays 0.
CourseRecord CourseFromArgs(const Args& args) {
  const std::string& id = args[2];
  if (CourseRefusal r = CheckCourseId(id); r != CourseRefusal::kNone) RefuseCourse(r, id);
  const std::string name = NameCodes(args[3]);
  std::array<float, kCourseRatings + 1> ratings{};
  for (int k = 1; k <= kCourseRatings; ++k) {
    const std::string& text = args[static_cast<std::size_t>(3 + k)];
    std::optional<float> value = ParseRatingText(text);
    if (!value || !IsCourseRating(*value)) {
      Refuse("rating " + std::to_string(k) + " " + Quoted(text) +
             ": a rating is 0 (unused tee), 26 to 44 or 64 to 84; nothing was changed");
    }
    ratings[static_cast<std::size_t>(k)] = *value;
  }
  return NewCourse(id, name, ratings);
}

// Changes the course file under the directory hold: the list is read, changed and written
// whole, or left as it was.
int Change(const std::string& dir, const Args& args, Console& io) {
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  // The hold must come before the first read. Otherwise another program could change the file
  // between the read and the write, and writing the whole list back would undo that change.
  HoldClubDirectory(*files, dir);
  RequireClub(*files, dir);
  // Asked before the write, which replaces the file this answer is about; the note at the end
  // depends on it.
  const bool faulty = !CheckCourseFile(*files).problems.empty();
  CourseList list = CourseList::Read(*files);
  // A copy, because Add and Remove change the list in place and the journal needs the courses from
  // before as well as after.
  const std::vector<CourseRecord> before = list.Courses();
  const std::string& id = args[2];
  if (args[1] == "add") {
    CourseRecord course = CourseFromArgs(args);
    // A refusal leaves by exception ahead of Write, so the file on disk keeps its old contents.
    if (CourseRefusal r = list.Add(course); r != CourseRefusal::kNone) RefuseCourse(r, id);
    list.Write(*files);
    io.out << "Added the course " << id << " to " << dir << " (" << list.Count()
           << (list.Count() == 1 ? " course" : " courses") << ").\n";
  } else {
    if (CourseRefusal r = list.Remove(id); r != CourseRefusal::kNone) RefuseCourse(r, id);
    list.Write(*files);
    io.out << "Removed the course " << id << " from " << dir << " (" << list.Count()
           << (list.Count() == 1 ? " course" : " courses") << " left).\n";
  }
  // Comes after the write, so a change that failed to reach the file is not journaled. The entries
  // are worked out from the two lists, which lets one call serve both add and remove.
  JournalCommand(*files, CourseEntries(before, list.Courses()), io);
  if (faulty) {
    io.err << "bravello: note: ITEM.002 was out of courseId order or ended in a partial record; "
           << "it is now written whole, in order\n";
  }
  return kOk;
}

}  // namespace

int RunCourses(const Args& args, Console& io) {
  if (args.empty()) Usage("courses: no directory given");
  const std::string& dir = args[0];
  // An option typed in the directory's place is caught here. A directory whose name does begin
  // with a dash can be given as "./-name".
  if (dir.starts_with("-")) Usage("courses: no directory given before '" + dir + "'");
  // Listing changes nothing and takes no hold. What the check finds goes to the error stream, so
  // the output carries the table alone, and the exit status stays kOk even with notes.
  if (args.size() == 1) {
    std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
    const FileProblems found = CheckCourseFile(*files);
    for (const auto* list : {&found.problems, &found.findings}) {
      for (const std::string& problem : *list) {
        io.err << "bravello: note: ITEM.002: " << problem << '\n';
      }
    }
    List(CourseList::Read(*files), io.out);
    return kOk;
  }
  if (args[1] == "add") {
    // Ten arguments in all: the directory, "add", the id, the name and six ratings. CourseFromArgs
    // indexes them without checking again.
    if (args.size() != 4 + kCourseRatings) {
      Usage("courses: add takes ID NAME and six ratings (0 for an unused tee)");
    }
    return Change(dir, args, io);
  }
  if (args[1] == "remove") {
    if (args.size() != 3) Usage("courses: remove takes one course id");
    return Change(dir, args, io);
  }
  Usage("courses: unknown argument '" + args[1] + "'");
}

}  // namespace bravello::tool
