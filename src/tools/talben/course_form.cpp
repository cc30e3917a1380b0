#include "tools/talben/course_form.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "data/journal_events.h"
#include "data/settings_edit.h"
#include "frame/club_hold.h"
#include "frame/journal_log.h"
#include "kit/input.h"
#include "kit/messages.h"
#include "kit/numtext.h"
#include "kit/screen.h"
#include "tools/common/tool_screen.h"

namespace bravello {

namespace {

constexpr int kPromptRow = 12;
constexpr int kPromptCol = 6;
constexpr std::string_view kAddTitle = "A D D   A   C O U R S E";
constexpr std::string_view kChangeTitle = "C H A N G E   A   C O U R S E";
constexpr std::string_view kDeleteTitle = "D E L E T E   A   C O U R S E";

// The value Enter alone gives, as the help boxes of the name and the rating say.
constexpr std::string_view kEnterName = "The Bravello";
constexpr std::string_view kEnterRating = "70";

// The notes under a prompt: what Enter alone and Esc do there.
constexpr std::string_view kBackToList = " Enter alone or Esc: back to the list of courses. ";
constexpr std::string_view kAddLeaves = " Esc: back to the list;  no course is added. ";
constexpr std::string_view kChangeKeeps = " Esc keeps it as it was. ";

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return text;
}

std::string RatingsLine(const CourseRecord& c) {
  std::string line;
  for (int k = 1; k <= kCourseRatings; ++k) {
    if (k > 1) line += "  ";
    line += RatingText(c.courseRatings[static_cast<std::size_t>(k)]);
  }
  return line;
}

// The course in its box; with `letters` the menu bar and the box show the keys that change it.
void DrawForm(Kit& kit, std::string_view title, const CourseRecord& c, bool letters) {
  if (letters) {
    DrawToolHeader(kit, title, {"Id", "Name", "1-6 Ratings", "Save"});
  } else {
    DrawToolHeader(kit, title, {});
  }
  DrawFieldBox(kit, 5, 8, 72, " Course ",
               {{letters ? 'I' : ' ', "Course I.D.", c.courseId.Text()},
                {letters ? 'N' : ' ', "Course Name", c.courseName.Trimmed()},
                {' ', "Ratings 1-6", RatingsLine(c)}},
               12);
}

// The identifier of a course, typed; nothing after Enter alone or Esc. The typed id is
// upper-cased. `isFree` refuses an id already in use (for an add or a changed id); `hint` says
// what Enter alone and Esc do.
std::optional<std::string> AskId(Kit& kit, const std::function<void()>& redraw,
                                 std::string_view prompt, std::string_view hint,
                                 const std::function<bool(const std::string&)>& isFree) {
  for (;;) {
    redraw();
    ShowNote(kit, hint);
    FieldAnswer a =
        AskToolField(kit, kPromptRow, kPromptCol, prompt, static_cast<int>(kCourseIdMax));
    if (!a.typed) return std::nullopt;
    std::string id = Upper(a.text);
    if (CheckCourseId(id) != CourseRefusal::kNone) {
      Refuse(kit, CourseRefusalText(CourseRefusal::kBadId));
      continue;
    }
    if (isFree && !isFree(id)) {
      Refuse(kit, CourseRefusalText(CourseRefusal::kDuplicateId));
      continue;
    }
    return id;
  }
}

// A name as typed, the help's name after Enter alone; nothing after Esc.
std::optional<std::string> AskName(Kit& kit, const std::function<void()>& redraw,
                                   std::string_view hint) {
  for (;;) {
    redraw();
    ShowNote(kit, hint);
    FieldAnswer a =
        AskToolField(kit, kPromptRow, kPromptCol,
                     " Course Name: ", static_cast<int>(kCourseNameMax), help::kCourseName);
    if (a.escaped) return std::nullopt;
    std::string name = a.typed ? a.text : std::string(kEnterName);
    CourseRefusal r = CheckCourseName(name);
    if (r == CourseRefusal::kNone) return name;
    Refuse(kit, CourseRefusalText(r));
  }
}

// Rating k as typed, the help's rating after Enter alone; nothing after Esc.
std::optional<float> AskRating(Kit& kit, const std::function<void()>& redraw, int k,
                               std::string_view hint) {
  for (;;) {
    redraw();
    ShowNote(kit, hint);
    FieldAnswer a =
        AskToolField(kit, kPromptRow, kPromptCol, " Course Rating" + JoinedNumber(k) + ": ",
                     static_cast<int>(kDefaultRatingMax), help::kCourseRating);
    if (a.escaped) return std::nullopt;
    std::optional<float> r = ParseRatingText(a.typed ? a.text : std::string(kEnterRating));
    if (r && IsCourseRating(*r)) return *r;
    Refuse(kit, CourseRefusalText(CourseRefusal::kBadRating));
  }
}

// The identifier of an existing course, typed on the empty form; -1 after Enter alone or Esc.
int AskExisting(Kit& kit, const CourseList& list, std::string_view title) {
  CourseRecord empty;
  for (;;) {
    std::optional<std::string> id = AskId(
        kit, [&] { DrawForm(kit, title, empty, false); }, " Course I.D.: ", kBackToList, nullptr);
    if (!id) return -1;
    int at = list.Find(*id);
    if (at >= 0) return at;
    Refuse(kit, CourseRefusalText(CourseRefusal::kNotFound));
  }
}

// Applies the change to the course file as it is now (another program may have changed it
// since it was read) and writes it, as a whole-file operation; the list in memory is the file's
// afterwards. Returns the position of `id` in it, or -1 when the change was refused (the
// refusal shown over `redraw`); nothing when it was given up (Esc while waiting for the other
// programs), with nothing changed.
using CourseChange = std::function<CourseRefusal(CourseList&)>;
std::optional<int> Commit(Module& m, CourseList& list, const CourseChange& change,
                          const std::string& id, std::string_view done,
                          const std::function<void()>& redraw) {
  Kit& kit = m.kit;
  std::optional<WholeFileHold> alone = StartWholeFile(m);
  if (!alone) return std::nullopt;
  const CourseList before = CourseList::Read(m.files());
  CourseList changed = before;
  if (CourseRefusal r = change(changed); r != CourseRefusal::kNone) {
    list = before;
    alone->End();
    redraw();
    Refuse(kit, CourseRefusalText(r));
    return -1;
  }
  changed.Write(m.files());
  list = std::move(changed);
  alone->End();
  Journal(m, CourseEntries(before.Courses(), list.Courses()));
  ShowDone(kit, done);
  return list.Find(id);
}

}  // namespace

std::string RatingText(float rating) { return FormatMask("##.#", rating); }

int AddCourse(Module& m, CourseList& list) {
  Kit& kit = m.kit;
  CourseRecord c = NewCourse("", "", {});
  auto redraw = [&] { DrawForm(kit, kAddTitle, c, false); };
  if (list.Count() >= kMaxCourses) {
    redraw();
    Refuse(kit, CourseRefusalText(CourseRefusal::kFull));
    return -1;
  }
  std::optional<std::string> id = AskId(kit, redraw, " Course I.D.: ", kBackToList,
                                        [&](const std::string& i) { return list.Find(i) < 0; });
  if (!id) return -1;
  c.courseId.Set(*id);
  std::optional<std::string> name = AskName(kit, redraw, kAddLeaves);
  if (!name) return -1;
  c.courseName.Set(*name);
  for (int k = 1; k <= kCourseRatings; ++k) {
    std::optional<float> rating = AskRating(kit, redraw, k, kAddLeaves);
    if (!rating) return -1;
    c.courseRatings[static_cast<std::size_t>(k)] = *rating;
  }
  redraw();
  if (!Confirm(kit, kPromptRow, " Add this course to ITEM.002 ?")) return -1;
  return Commit(
             m, list, [&](CourseList& now) { return now.Add(c); }, *id, " The course is added. ",
             redraw)
      .value_or(-1);
}

int ChangeCourse(Module& m, CourseList& list) {
  Kit& kit = m.kit;
  int at = AskExisting(kit, list, kChangeTitle);
  if (at < 0) return -1;
  const CourseRecord original = list.Courses()[static_cast<std::size_t>(at)];
  CourseRecord c = original;
  auto redraw = [&] { DrawForm(kit, kChangeTitle, c, true); };
  for (;;) {
    redraw();
    GetKey(kit);
    const std::string key = kit.lastKey;
    if (IsEscOrQ(kit)) {
      if (c == original || Confirm(kit, kPromptRow, " Leave without saving the changes ?",
                                   /*enterMeansNo=*/true)) {
        return at;
      }
    } else if (key == "I") {
      std::optional<std::string> id =
          AskId(kit, redraw, " New Course I.D.: ", " Enter alone or Esc keeps the I.D. as it was. ",
                [&](const std::string& i) {
                  int found = list.Find(i);
                  return found < 0 || found == at;
                });
      if (id) c.courseId.Set(*id);
    } else if (key == "N") {
      if (std::optional<std::string> name = AskName(kit, redraw, kChangeKeeps)) {
        c.courseName.Set(*name);
      }
    } else if (key.size() == 1 && key[0] >= '1' && key[0] <= '6') {
      int k = key[0] - '0';
      if (std::optional<float> rating = AskRating(kit, redraw, k, kChangeKeeps)) {
        c.courseRatings[static_cast<std::size_t>(k)] = *rating;
      }
    } else if (key == "S") {
      if (!Confirm(kit, kPromptRow, " Save the changes to ITEM.002 ?")) continue;
      // The course as it is now: another program's change to it is not written over.
      auto change = [&](CourseList& now) {
        const int where = now.Find(original.courseId.Trimmed());
        if (where < 0) return CourseRefusal::kNotFound;
        if (!(now.Courses()[static_cast<std::size_t>(where)] == original)) {
          return CourseRefusal::kChangedMeanwhile;
        }
        return now.Change(where, c);
      };
      const std::optional<int> saved =
          Commit(m, list, change, c.courseId.Trimmed(), " The course is changed. ", redraw);
      if (!saved) continue;  // given up while waiting: the changes are still here
      if (*saved >= 0) return *saved;
      return std::max(0, std::min(at, list.Count() - 1));
    } else {
      ShowMessage(kit, msg::kImproperSelection);
    }
  }
}

int DeleteCourse(Module& m, CourseList& list) {
  Kit& kit = m.kit;
  int at = AskExisting(kit, list, kDeleteTitle);
  if (at < 0) return -1;
  const CourseRecord c = list.Courses()[static_cast<std::size_t>(at)];
  DrawForm(kit, kDeleteTitle, c, false);
  if (!Confirm(kit, kPromptRow, " Delete this course from ITEM.002 ?")) return at;
  const std::string id = c.courseId.Trimmed();
  Commit(
      m, list, [&](CourseList& now) { return now.Remove(id); }, id, " The course is deleted. ",
      [&] { DrawForm(kit, kDeleteTitle, c, false); });
  return std::min(at, list.Count() - 1);
}

}  // namespace bravello
