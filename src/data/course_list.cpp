/*
 * Holds the course file in memory as a list sorted by identifier, checks changes to it and writes
 * it back whole. Read fills and sorts the list, Add, Change and Remove work on memory alone, and
 * nothing reaches the disk until Write. Add and Change pass through Check before they touch the
 * list, so a refused course leaves it as it was. Insert relies on the sorted order and keeps it.
 */
#include "data/course_list.h"

#include <algorithm>

#include "data/club_files.h"
#include "data/index_types.h"
#include "platform/filesystem.h"

namespace bravello {

namespace {

// Codes from 128 up fail whether char is signed or not: they are either negative or above 126.
bool IsPrintable(char c) { return c >= 32 && c <= 126; }

std::string_view TrimmedId(std::string_view id) {
  std::size_t n = id.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view{} : id.substr(0, n + 1);
}

}  // namespace

// The gap between the two ranges is refused: 44 and 64 pass, 50 does not. A NaN fails too, since
// its comparisons are all false.
bool IsPlayableRating(float r) {
  return (r >= kNineHoleRatingLow && r <= kNineHoleRatingHigh) ||
         (r >= kEighteenHoleRatingLow && r <= kEighteenHoleRatingHigh);
}

bool IsCourseRating(float r) { return r == 0 || IsPlayableRating(r); }

std::string_view CourseRefusalText(CourseRefusal refusal) {
  switch (refusal) {
    case CourseRefusal::kNone: return "";
    case CourseRefusal::kBadId: return "A course id is 1 to 4 characters without blanks.";
    case CourseRefusal::kDuplicateId: return "That course id is already in use.";
    case CourseRefusal::kNameLength: return "A course name is 1 to 34 characters.";
    case CourseRefusal::kNameCharacter: return "A course name holds no control characters.";
    case CourseRefusal::kBadRating: return "A rating is 0 (unused tee), 26 to 44 or 64 to 84.";
    case CourseRefusal::kFull: return "The course file is full: the modules keep 50 courses.";
    case CourseRefusal::kNotFound: return "There is no course with that id.";
    case CourseRefusal::kChangedMeanwhile:
      return "Another program changed the course meanwhile: nothing was saved.";
  }
  return "";
}

std::string CourseKey(const CourseRecord& course) { return course.courseId.Trimmed(); }

bool CourseKeyLess(std::string_view a, std::string_view b) {
  // std::string_view compares char_traits<char>, which orders by unsigned character code.
  return a.compare(b) < 0;
}

CourseRefusal CheckCourseId(std::string_view id) {
  if (id.empty() || id.size() > kCourseIdMax) return CourseRefusal::kBadId;
  for (char c : id) {
    // The blank needs its own test because IsPrintable accepts it (code 32).
    if (c == ' ' || !IsPrintable(c)) return CourseRefusal::kBadId;
  }
  return CourseRefusal::kNone;
}

CourseRefusal CheckCourseName(std::string_view name) {
  if (name.empty() || name.size() > kCourseNameMax) return CourseRefusal::kNameLength;
  for (char c : name) {
    // Codes from 128 up are let through as characters of the code page; what remains to refuse is
    // 0 to 31 and 127.
    if (!IsPrintable(c) && static_cast<unsigned char>(c) < 128) {
      return CourseRefusal::kNameCharacter;
    }
  }
  return CourseRefusal::kNone;
}

CourseRefusal CheckCourseRatings(const std::array<float, kCourseRatings + 1>& ratings) {
  // Slot 0 is not a rating and is not looked at.
  for (int k = 1; k <= kCourseRatings; ++k) {
    if (!IsCourseRating(ratings[static_cast<std::size_t>(k)])) return CourseRefusal::kBadRating;
  }
  return CourseRefusal::kNone;
}

CourseRecord NewCourse(std::string_view id, std::string_view name,
                       const std::array<float, kCourseRatings + 1>& ratings) {
  CourseRecord c;
  c.courseId.Set(id);
  c.extraA.fill(' ');
  c.courseName.Set(name);
  c.extraB.fill(' ');
  c.courseRatings = ratings;
  // DecodeCourse leaves slot 0 at zero, and the record's == compares that slot too, so a stray
  // value here would make a new course differ from the same course read back.
  c.courseRatings[0] = 0;
  return c;
}

CourseList CourseList::Read(FileSystem& files) {
  CourseList list;
  if (!files.Exists(kCourseFileName)) return list;
  std::string bytes = files.ReadAll(kCourseFileName);
  // Whole records only: 1000 bytes give 8 records (904 bytes), and the remaining 96 are not kept,
  // so a later Write leaves them out. The count is not limited to kMaxCourses here; a longer file
  // is read in full and only Add refuses.
  std::size_t count = bytes.size() / kCourseRecordSize;
  list.courses_.reserve(count);
  for (std::size_t n = 0; n < count; ++n) {
    std::array<std::uint8_t, kCourseRecordSize> record{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(n * kCourseRecordSize),
                kCourseRecordSize, reinterpret_cast<char*>(record.data()));
    list.courses_.push_back(DecodeCourse(record));
  }
  // Stable, so courses with equal identifiers stay in file order, and Find returns the one that
  // came first.
  std::stable_sort(list.courses_.begin(), list.courses_.end(),
                   [](const CourseRecord& a, const CourseRecord& b) {
                     return CourseKeyLess(CourseKey(a), CourseKey(b));
                   });
  return list;
}

int CourseList::Find(std::string_view id) const {
  std::string_view wanted = TrimmedId(id);
  for (std::size_t i = 0; i < courses_.size(); ++i) {
    if (CourseKey(courses_[i]) == wanted) return static_cast<int>(i);
  }
  return -1;
}

// The first failing test decides the refusal: identifier, name, ratings, then duplicates. `except`
// is the position of the course being replaced, so that it does not count as its own duplicate;
// Add passes -1, which matches no position.
CourseRefusal CourseList::Check(const CourseRecord& course, int except) const {
  std::string key = CourseKey(course);
  if (CourseRefusal r = CheckCourseId(key); r != CourseRefusal::kNone) return r;
  if (CourseRefusal r = CheckCourseName(course.courseName.Trimmed()); r != CourseRefusal::kNone) {
    return r;
  }
  if (CourseRefusal r = CheckCourseRatings(course.courseRatings); r != CourseRefusal::kNone) {
    return r;
  }
  int found = Find(key);
  if (found >= 0 && found != except) return CourseRefusal::kDuplicateId;
  return CourseRefusal::kNone;
}

void CourseList::Insert(const CourseRecord& course) {
  std::string key = CourseKey(course);
  // The first place whose key is greater, so the new course lands behind any equal key. This needs
  // the list sorted already.
  auto at = std::upper_bound(
      courses_.begin(), courses_.end(), key,
      [](const std::string& k, const CourseRecord& c) { return CourseKeyLess(k, CourseKey(c)); });
  courses_.insert(at, course);
}

CourseRefusal CourseList::Add(const CourseRecord& course) {
  // A full list is reported before the course itself is checked.
  if (Count() >= kMaxCourses) return CourseRefusal::kFull;
  CourseRefusal r = Check(course, -1);
  if (r == CourseRefusal::kNone) Insert(course);
  return r;
}

CourseRefusal CourseList::Change(int position, const CourseRecord& changed) {
  if (position < 0 || position >= Count()) return CourseRefusal::kNotFound;
  CourseRefusal r = Check(changed, position);
  if (r != CourseRefusal::kNone) return r;
  // Taken out and inserted anew, because a new identifier may belong elsewhere: AB changed to ZZ
  // moves behind MM. `changed` must not refer to an element of this list, since the erase shifts
  // the elements before Insert reads it.
  courses_.erase(courses_.begin() + position);
  Insert(changed);
  return CourseRefusal::kNone;
}

CourseRefusal CourseList::Remove(std::string_view id) {
  int at = Find(id);
  if (at < 0) return CourseRefusal::kNotFound;
  courses_.erase(courses_.begin() + at);
  return CourseRefusal::kNone;
}

// Writes the records in list order without checking them again. An empty list gives an empty file.
void CourseList::Write(FileSystem& files) const {
  std::string bytes;
  bytes.reserve(courses_.size() * kCourseRecordSize);
  for (const CourseRecord& c : courses_) {
    CourseBytes record = EncodeCourse(c);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  files.WriteAtomically(kCourseFileName, bytes);
}

}  // namespace bravello
