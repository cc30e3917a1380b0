// The demo club: four courses with six ratings each, and six golfers whose rounds (18 holes)
// were played off those ratings, with their handicaps by the club's rule, and the journal of
// how they came to be: each golfer added on the start date, then each round, entered in turn.
#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <string_view>

#include "data/course_list.h"
#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "data/program_names.h"
#include "new_club.h"
#include "records/handicap.h"

namespace bravello::tool {

namespace {

using namespace std::chrono_literals;

struct DemoCourse {
  std::string_view id;
  std::string_view name;
  std::array<float, kCourseRatings> ratings;
};

constexpr std::array<DemoCourse, 4> kCourses = {{
    {"DUN", "Dunholt Golf Club", {71.2f, 70.4f, 69.5f, 68.8f, 72.3f, 73.1f}},
    {"HAR", "Harbour Point Links", {72.8f, 71.9f, 70.6f, 69.7f, 73.5f, 74.2f}},
    {"OAK", "Oak Hollow Country Club", {69.4f, 68.7f, 67.9f, 66.8f, 70.1f, 70.9f}},
    {"PIN", "Pine Ridge Golf Course", {74.6f, 73.3f, 72.1f, 71.0f, 75.2f, 76.0f}},
}};

// One round: the adjusted score and the course and rating (1 to 6) it was played off.
struct Round {
  std::int16_t score;
  std::string_view course;
  int rating;
};

struct DemoGolfer {
  std::string_view password;
  std::string_view lastName;
  std::string_view firstName;
  std::string_view startDate;
  std::vector<Round> rounds;                // newest first; the record holds the first 20
  std::chrono::year_month_day lastRound{};  // the rounds spread from the start date to this day
};

float RatingOf(const Round& r) {
  for (const DemoCourse& c : kCourses) {
    if (c.id == r.course) return c.ratings[static_cast<std::size_t>(r.rating - 1)];
  }
  return 0;
}

std::vector<DemoGolfer> Golfers() {
  // Margaret's six oldest rounds have left her record.
  return {
      {"EAGLE",
       "Whitfield",
       "Margaret",
       "03-02-2023",
       {{83, "OAK", 2}, {85, "DUN", 1}, {86, "DUN", 3}, {80, "DUN", 5}, {83, "DUN", 1},
        {80, "PIN", 1}, {83, "DUN", 5}, {78, "DUN", 5}, {87, "HAR", 6}, {86, "DUN", 5},
        {80, "PIN", 1}, {79, "DUN", 5}, {79, "OAK", 4}, {81, "DUN", 5}, {86, "HAR", 1},
        {78, "HAR", 3}, {77, "DUN", 5}, {87, "HAR", 4}, {84, "PIN", 3}, {81, "PIN", 3},
        {88, "DUN", 2}, {90, "OAK", 3}, {89, "PIN", 4}, {92, "HAR", 2}, {91, "DUN", 1},
        {94, "HAR", 5}},
       2025y / 10 / 18},
      {"BIRDIE",
       "Okafor",
       "Daniel",
       "05-17-2023",
       {{96, "HAR", 2},
        {94, "HAR", 1},
        {92, "OAK", 5},
        {92, "OAK", 6},
        {86, "OAK", 5},
        {91, "DUN", 5},
        {87, "HAR", 3},
        {85, "PIN", 4},
        {94, "DUN", 5},
        {96, "OAK", 3},
        {92, "OAK", 5},
        {86, "PIN", 1},
        {96, "OAK", 4}},
       2025y / 9 / 27},
      {"PAR4",
       "Lindqvist",
       "Sofia",
       "09-08-2023",
       {{103, "DUN", 1},
        {101, "OAK", 6},
        {103, "PIN", 3},
        {97, "PIN", 6},
        {97, "DUN", 4},
        {93, "HAR", 5},
        {95, "PIN", 1},
        {103, "OAK", 2}},
       2025y / 10 / 4},
      {"FAIRWAY",
       "Brennan",
       "Thomas",
       "04-21-2024",
       {{105, "HAR", 4}, {101, "PIN", 1}, {107, "PIN", 4}},
       2025y / 8 / 30},
      {"SCRATCH",
       "Holloway",
       "James",
       "06-30-2024",
       {{72, "OAK", 2},
        {72, "OAK", 6},
        {72, "OAK", 6},
        {67, "HAR", 2},
        {69, "HAR", 2},
        {73, "HAR", 1}},
       2025y / 10 / 11},
      {"NEWBIE", "Castillo", "Rosa", "02-11-2025", {}, {}},
  };
}

using std::chrono::sys_days;

std::chrono::year_month_day DateOf(std::string_view mmddyyyy) {
  auto number = [&](std::size_t at, std::size_t length) {
    int n = 0;
    for (char c : mmddyyyy.substr(at, length)) n = n * 10 + (c - '0');
    return n;
  };
  return std::chrono::year{number(6, 4)} / number(0, 2) / number(3, 2);
}

// A line's time: the day, in the afternoon for a round, stamped by the program that made it.
JournalEntry Stamped(JournalEntry e, std::chrono::year_month_day day, int minutes,
                     std::string_view program) {
  LocalDateTime t;
  t.year = static_cast<int>(day.year());
  t.month = static_cast<int>(static_cast<unsigned>(day.month()));
  t.day = static_cast<int>(static_cast<unsigned>(day.day()));
  t.hour = minutes / 60;
  t.minute = minutes % 60;
  const JournalStamp stamp = MakeJournalStamp(t, program, "-");
  e.time = stamp.time;
  e.program = stamp.program;
  e.terminal = stamp.terminal;
  return e;
}

struct DemoPlay {
  std::vector<GolferRecord> golfers;
  std::vector<JournalEntry> journal;  // in time order
};

// Each golfer added on the start date and every round entered in turn as score entry enters
// it, the handicap by the rule after each; the rounds a week apart or more, spread to the
// golfer's last round with a few days' play either way.
DemoPlay PlayDemo() {
  DemoPlay play;
  for (const DemoGolfer& g : Golfers()) {
    GolferRecord r;
    StorePassword(r, g.password);
    r.startDate.Set(g.startDate);
    r.lastName.Set(g.lastName);
    r.firstName.Set(g.firstName);
    r.cardNumber = static_cast<std::int16_t>(play.golfers.size() + 1);
    r.addMark = 'A';
    const sys_days start{DateOf(g.startDate)};
    play.journal.push_back(
        Stamped(ArrivalEntry(JournalEvent::kAdd, r), start, 10 * 60 + 5, program::kMardek));
    const int n = static_cast<int>(g.rounds.size());
    const int span = (sys_days{g.lastRound} - start).count() - 7;
    for (int k = 0; k < n; ++k) {
      const Round& round = g.rounds[static_cast<std::size_t>(n - 1 - k)];
      const GolferRecord before = r;
      for (int i = kScoreSlots; i >= 2; --i) {
        r.scores[i] = r.scores[i - 1];
        r.ratings[i] = r.ratings[i - 1];
      }
      r.scores[1] = round.score;
      r.ratings[1] = RatingOf(round);
      r.lastScore = r.scores[1];
      r.lastRating = r.ratings[1];
      r.totalScores = static_cast<std::int16_t>(std::min(r.totalScores + 1, kScoreSlots));
      ScoreSlots differentials{};
      std::int16_t sum = 0;
      r.handicap = Handicap(r.scores, r.ratings, r.totalScores, differentials, sum);
      const RoundEntered entered{round.score, r.ratings[1], before.handicap, r.handicap};
      const int jitter = (k * 3 + round.score) % 5 - 2;
      const sys_days day = start + std::chrono::days{7 + (n == 1 ? 0 : span * k / (n - 1)) +
                                                     (k == n - 1 ? 0 : jitter)};
      for (const JournalEntry& e : ChangeEntries(before, r, std::span(&entered, 1))) {
        play.journal.push_back(
            Stamped(e, day, 13 * 60 + (k * 47 + round.score) % 300, program::kPelwin));
      }
    }
    play.golfers.push_back(r);
  }
  std::stable_sort(play.journal.begin(), play.journal.end(),
                   [](const JournalEntry& a, const JournalEntry& b) { return a.time < b.time; });
  return play;
}

}  // namespace

std::vector<CourseRecord> DemoCourses() {
  std::vector<CourseRecord> out;
  for (const DemoCourse& c : kCourses) {
    std::array<float, kCourseRatings + 1> ratings{};
    std::copy(c.ratings.begin(), c.ratings.end(), ratings.begin() + 1);
    out.push_back(NewCourse(c.id, c.name, ratings));
  }
  return out;
}

std::vector<GolferRecord> DemoGolfers() { return PlayDemo().golfers; }

std::vector<JournalEntry> DemoJournal() { return PlayDemo().journal; }

}  // namespace bravello::tool
