// The golfer file and the course file from arbitrary bytes. Input: one byte of choices (bit 0
// the player's module, bit 1 no course file, bit 2 no golfer file), two bytes little-endian
// with the golfer file's length, the golfer file, then the course file.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "data/golfer_file.h"
#include "entries.h"
#include "frame/courses.h"
#include "frame/frame.h"
#include "frame/golfers.h"
#include "frame/module.h"
#include "frame/profiles.h"
#include "fuzz_machine.h"
#include "platform/errors.h"
#include "records/browse.h"
#include "records/course_picker.h"
#include "records/handicap.h"
#include "records/score_lists.h"

namespace bravello::fuzz {

namespace {

constexpr std::string_view kTarget = "club_files";

std::string Text(std::string_view what, long n) {
  return std::string(what) + " " + std::to_string(n);
}

// Every record decodes and encodes back to the same bytes.
void CheckCodecs(std::string_view golfers, std::string_view courses) {
  for (std::size_t at = 0; at + kGolferRecordSize <= golfers.size(); at += kGolferRecordSize) {
    std::span<const std::uint8_t, kGolferRecordSize> in(
        reinterpret_cast<const std::uint8_t*>(golfers.data() + at), kGolferRecordSize);
    GolferBytes out = EncodeGolfer(DecodeGolfer(in));
    FUZZ_CHECK(kTarget, std::memcmp(out.data(), in.data(), kGolferRecordSize) == 0,
               Text("golfer record at byte", static_cast<long>(at)) + " does not encode back");
  }
  for (std::size_t at = 0; at + kCourseRecordSize <= courses.size(); at += kCourseRecordSize) {
    std::span<const std::uint8_t, kCourseRecordSize> in(
        reinterpret_cast<const std::uint8_t*>(courses.data() + at), kCourseRecordSize);
    CourseBytes out = EncodeCourse(DecodeCourse(in));
    FUZZ_CHECK(kTarget, std::memcmp(out.data(), in.data(), kCourseRecordSize) == 0,
               Text("course record at byte", static_cast<long>(at)) + " does not encode back");
  }
}

// A key the look-up can find again: no blank before the padding, every character raised from
// one above the blank, so that the raised order and the plain order agree.
bool WellFormedKey(const FixedText<kPasswordWidth>& key) {
  std::string trimmed = key.Trimmed();
  // The cast matters where char is signed: bytes from 0x80 up would turn negative and fail. An
  // empty trimmed key passes.
  return std::all_of(trimmed.begin(), trimmed.end(),
                     [](char c) { return static_cast<unsigned char>(c) > ' ' + kPasswordOffset; });
}

// Checks the index entry by entry against the file's raw bytes, then through PasswordAt and
// LookUpPassword; the first pass gathers what decides how strict the second may be.
void CheckIndex(Module& m, std::string_view golfers) {
  const long count = static_cast<long>(golfers.size() / kGolferRecordSize);
  FUZZ_CHECK(kTarget, m.recordCount == count, Text("recordCount", m.recordCount));
  // Spare entries past count are allowed; the loops read just the first count, so this has to hold
  // before them.
  FUZZ_CHECK(kTarget, static_cast<long>(m.index.size()) >= count, "index shorter than the file");
  std::set<int> numbers;
  std::set<std::string> keys;
  bool wellFormed = true;
  for (long p = 1; p <= count; ++p) {
    const IndexEntry& e = m.index[static_cast<std::size_t>(p - 1)];
    numbers.insert(e.recordNumber);
    keys.insert(e.key.Text());
    wellFormed = wellFormed && WellFormedKey(e.key);
    // Record numbers start at 1 and the key opens the record, so record 3 is compared at 2 *
    // kGolferRecordSize.
    FUZZ_CHECK(
        kTarget,
        std::memcmp(e.key.Bytes().data(), golfers.data() + (e.recordNumber - 1) * kGolferRecordSize,
                    kPasswordWidth) == 0,
        Text("index entry", p) + " holds another record's key");
    if (p > 1) {
      const IndexEntry& before = m.index[static_cast<std::size_t>(p - 2)];
      // Equal neighbours pass, since arbitrary input may repeat a key.
      FUZZ_CHECK(kTarget,
                 std::memcmp(before.key.Bytes().data(), e.key.Bytes().data(), kPasswordWidth) <= 0,
                 Text("index out of order at", p));
    }
  }
  // Three records numbered 1, 3, 3 fail on the set's size, and 1, 2, 4 on its last number. The
  // test for count == 0 comes first because an empty set has no first number to read.
  FUZZ_CHECK(kTarget,
             static_cast<long>(numbers.size()) == count &&
                 (count == 0 || (*numbers.begin() == 1 && *numbers.rbegin() == count)),
             "index record numbers are not 1 to recordCount");

  // Walking in order: look every entry up and compute its handicap (the browse shows them).
  const bool mustFind = wellFormed && static_cast<long>(keys.size()) == count;
  // With a repeated or ill-formed key the look-up may miss or stop at another entry, so both
  // checks bind only when mustFind is set; a permitted miss skips the handicap.
  for (int p = 1; p <= count; ++p) {
    std::string plain = PasswordAt(m, p);
    GolferRecord buffer;
    bool found = LookUpPassword(m, plain, buffer);
    FUZZ_CHECK(kTarget, found || !mustFind, Text("well-formed unique key not found at", p));
    if (!found) continue;
    FUZZ_CHECK(kTarget, !mustFind || m.foundPosition == p,
               Text("found at another position for", p));
    LoadScoreLists(m, buffer);
    // totalScores comes from arbitrary bytes, so it is brought into 1 to kScoreSlots; a stored 0
    // is computed as 1.
    float h = ComputeHandicap(m, std::clamp<int>(buffer.totalScores, 1, kScoreSlots));
    // Exactly 36 passes, and so does a NaN, for which the comparison is false.
    FUZZ_CHECK(kTarget, !(h > 36.0F), "handicap above the cap");
  }
}

void CheckCourses(Module& m, std::string_view courses) {
  // Records past kMaxCourses are expected to be left out of the table, as is a partial one at the
  // end.
  const long count =
      std::min<long>(static_cast<long>(courses.size() / kCourseRecordSize), kMaxCourses);
  FUZZ_CHECK(kTarget, m.courseCount == count, Text("courseCount", m.courseCount));
  bool ordered = true;
  std::string last;
  for (long n = 1; n <= count; ++n) {
    std::string id = m.courses[static_cast<std::size_t>(n - 1)].courseId.Trimmed();
    // Strictly ascending: a repeated id clears ordered too, and the look-ups below may then miss.
    if (n > 1 && !(last < id)) ordered = false;
    last = id;
  }
  for (long n = 1; n <= count; ++n) {
    CourseRecord buffer;
    bool found =
        LookUpCourse(m, m.courses[static_cast<std::size_t>(n - 1)].courseId.Text(), buffer);
    FUZZ_CHECK(kTarget, found || !ordered, Text("course of an ordered file not found:", n));
    if (found) ShowCourse(m, buffer);
  }
}

}  // namespace

void ClubFilesInput(Input bytes) {
  if (bytes.size() < 3) return;
  const std::uint8_t choices = bytes[0];
  // Low byte first: 0x10, 0x01 give 272, which an input of 100 bytes cuts to the 97 after the
  // header; no course bytes are left and both substr calls stay in range.
  std::size_t golferLength = std::min<std::size_t>(bytes[1] | (bytes[2] << 8), bytes.size() - 3);
  std::string_view rest(reinterpret_cast<const char*>(bytes.data()) + 3, bytes.size() - 3);
  std::string_view golfers = rest.substr(0, golferLength);
  std::string_view courses = rest.substr(golferLength);
  CheckCodecs(golfers, courses);

  FuzzMachine machine;
  if ((choices & 4) == 0) machine.files.Put(kGolferFileName, golfers);
  if ((choices & 2) == 0) machine.files.Put(kCourseFileName, courses);
  // A file not put counts as empty from here on, so the checks expect no records of it;
  // CheckCodecs has already had its bytes.
  if ((choices & 4) != 0) golfers = {};
  if ((choices & 2) != 0) courses = {};
  Module m(machine, (choices & 1) ? kPelwin : kMardek);
  // Bit 3 picks 9 or 18 holes.
  m.settings.holesPerRound = (choices & 8) ? "9" : "18";

  // Damaged or absent files must not raise a run-time error here; one counts as a failure.
  try {
    BuildCourseTable(m);
    BuildIndex(m);
  } catch (const RunTimeError& e) {
    Broken(kTarget, "building failed with error " + std::to_string(e.number) + ": " + e.detail);
  }
  const std::string* golferFile = machine.files.Find(kGolferFileName);
  // With bit 2 set golfers is empty, so the build has to leave an empty file where there was none.
  FUZZ_CHECK(kTarget, golferFile && *golferFile == golfers,
             "the index build changed the golfer file");
  CheckIndex(m, golfers);
  CheckCourses(m, courses);

  // The browse through every record and back, and the course picker through every course.
  try {
    // The keys are queued before the call, as running out ends in Broken. Three records get four
    // PgDn, one PgUp and two Esc (27).
    for (int i = 0; i <= m.recordCount; ++i) machine.keys.push_back(ExtKey(scan::kPgDn));
    machine.keys.push_back(ExtKey(scan::kPgUp));
    machine.keys.push_back(CharKey(27));
    machine.keys.push_back(CharKey(27));  // for a message box
    if (m.recordCount > 0) BrowseRecords(m, m.recordBuffer);
    // Drops what the browse left unread, such as the second Esc, which would otherwise reach the
    // picker first.
    machine.keys.clear();
    if (m.courseCount > 0) {
      for (int i = 0; i <= m.courseCount; ++i) machine.keys.push_back(ExtKey(scan::kDown));
      machine.keys.push_back(ExtKey(scan::kUp));
      machine.keys.push_back(CharKey(27));
      machine.keys.push_back(CharKey(27));
      CoursePicker(m, m.courseBuffer);
    }
  } catch (const OutOfKeys&) {
    Broken(kTarget, "browsing waited for more keys than a walk through every record takes");
  } catch (const RunTimeError& e) {
    Broken(kTarget, "browsing failed with error " + std::to_string(e.number) + ": " + e.detail);
  }
  FUZZ_CHECK(kTarget, *machine.files.Find(kGolferFileName) == golfers,
             "browsing changed the golfer file");
}

}  // namespace bravello::fuzz
