// The demo club: four courses with six ratings each, and six golfers whose rounds (18 holes)
// were played off those ratings, with their handicaps by the club's rule.
#include <algorithm>
#include <array>
#include <string_view>

#include "data/course_list.h"
#include "data/golfer_file.h"
#include "new_club.h"
#include "records/handicap.h"

namespace bravello::tool {

namespace {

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
  std::vector<Round> rounds;  // newest first
};

float RatingOf(const Round& r) {
  for (const DemoCourse& c : kCourses) {
    if (c.id == r.course) return c.ratings[static_cast<std::size_t>(r.rating - 1)];
  }
  return 0;
}

std::vector<DemoGolfer> Golfers() {
  return {
      {"EAGLE",
       "Whitfield",
       "Margaret",
       "03-02-2023",
       {{83, "OAK", 2}, {85, "DUN", 1}, {86, "DUN", 3}, {80, "DUN", 5}, {83, "DUN", 1},
        {80, "PIN", 1}, {83, "DUN", 5}, {78, "DUN", 5}, {87, "HAR", 6}, {86, "DUN", 5},
        {80, "PIN", 1}, {79, "DUN", 5}, {79, "OAK", 4}, {81, "DUN", 5}, {86, "HAR", 1},
        {78, "HAR", 3}, {77, "DUN", 5}, {87, "HAR", 4}, {84, "PIN", 3}, {81, "PIN", 3}}},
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
        {96, "OAK", 4}}},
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
        {103, "OAK", 2}}},
      {"FAIRWAY",
       "Brennan",
       "Thomas",
       "04-21-2024",
       {{105, "HAR", 4}, {101, "PIN", 1}, {107, "PIN", 4}}},
      {"SCRATCH",
       "Holloway",
       "James",
       "06-30-2024",
       {{72, "OAK", 2},
        {72, "OAK", 6},
        {72, "OAK", 6},
        {67, "HAR", 2},
        {69, "HAR", 2},
        {73, "HAR", 1}}},
      {"NEWBIE", "Castillo", "Rosa", "02-11-2025", {}},
  };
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

std::vector<GolferRecord> DemoGolfers() {
  std::vector<GolferRecord> out;
  for (const DemoGolfer& g : Golfers()) {
    GolferRecord r;
    StorePassword(r, g.password);
    r.startDate.Set(g.startDate);
    r.lastName.Set(g.lastName);
    r.firstName.Set(g.firstName);
    r.cardNumber = static_cast<std::int16_t>(out.size() + 1);
    r.addMark = 'A';
    r.totalScores = static_cast<std::int16_t>(g.rounds.size());
    for (std::size_t i = 0; i < g.rounds.size(); ++i) {
      r.scores[i + 1] = g.rounds[i].score;
      r.ratings[i + 1] = RatingOf(g.rounds[i]);
    }
    if (!g.rounds.empty()) {
      r.lastScore = r.scores[1];
      r.lastRating = r.ratings[1];
      ScoreSlots differentials{};
      std::int16_t sum = 0;
      r.handicap = Handicap(r.scores, r.ratings, r.totalScores, differentials, sum);
    }
    out.push_back(r);
  }
  return out;
}

}  // namespace bravello::tool
