/*
 * Checks and converts the dates of golfer records and words the score and rating limits for
 * messages. Date checks run in two stages: Split tests the shape and extracts the numbers, then
 * IsDay tests them against the calendar. The public functions differ in which shapes they accept
 * and whether they ask for the second stage. The message texts are built from the limit constants,
 * so they follow when a limit changes.
 */
#include "data/golfer_rules.h"

#include "kit/numtext.h"

namespace bravello {

namespace {

// The test for empty is needed because a search in an empty text finds no wrong character either.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Expects digits only, which Split checks first; its parts have at most 4 digits, so the sum
// cannot overflow.
int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool IsDay(int year, int month, int day) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month has to be checked before it indexes kDays below.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The table gives February 29 days, cut to 28 outside leap years: 2000 and 2024 have a 29th,
  // 1900 does not.
  return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

// Splits "aa-bb-cccc" by the widths given; false when the text has another shape.
bool Split(std::string_view text, std::size_t w1, std::size_t w2, std::size_t w3, int& a, int& b,
           int& c) {
  // The length is tested first, so the two dash positions are inside the text. Widths 2, 2, 4 put
  // the dashes at 2 and 5; widths 4, 2, 2 put them at 4 and 7, so no text fits both forms.
  if (text.size() != w1 + w2 + w3 + 2 || text[w1] != '-' || text[w1 + 1 + w2] != '-') return false;
  std::string_view p1 = text.substr(0, w1);
  std::string_view p2 = text.substr(w1 + 1, w2);
  std::string_view p3 = text.substr(w1 + w2 + 2);
  if (!AllDigits(p1) || !AllDigits(p2) || !AllDigits(p3)) return false;
  a = Number(p1);
  b = Number(p2);
  c = Number(p3);
  return true;
}

std::string Range(double low1, double high1, double low2, double high2) {
  auto n = [](double v) { return JoinedNumber(static_cast<float>(v)).substr(1); };
  return n(low1) + " to " + n(high1) + " or " + n(low2) + " to " + n(high2);
}

}  // namespace

std::string PlayableScoresText() {
  return Range(kNineHoleScoreLow, kNineHoleScoreHigh, kEighteenHoleScoreLow,
               kEighteenHoleScoreHigh);
}

std::string PlayableRoundsText() {
  auto range = [](auto low, auto high) {
    // A limit with a fraction would lose it here.
    return std::to_string(static_cast<int>(low)) + " to " + std::to_string(static_cast<int>(high));
  };
  return "9 holes take scores of " + range(kNineHoleScoreLow, kNineHoleScoreHigh) +
         " with ratings of " + range(kNineHoleRatingLow, kNineHoleRatingHigh) + ", 18 holes " +
         range(kEighteenHoleScoreLow, kEighteenHoleScoreHigh) + " with " +
         range(kEighteenHoleRatingLow, kEighteenHoleRatingHigh);
}

std::string PlayableRatingsText() {
  return Range(kNineHoleRatingLow, kNineHoleRatingHigh, kEighteenHoleRatingLow,
               kEighteenHoleRatingHigh);
}

bool IsStoredDate(std::string_view text) {
  int month = 0, day = 0, year = 0;
  return Split(text, 2, 2, 4, month, day, year) && IsDay(year, month, day);
}

std::optional<std::string> StoredDate(std::string_view text) {
  if (IsStoredDate(text)) return std::string(text);
  int year = 0, month = 0, day = 0;
  if (!Split(text, 4, 2, 2, year, month, day) || !IsDay(year, month, day)) return std::nullopt;
  // Rearranges the text itself, which keeps leading zeros: "2024-03-09" becomes "03-09-2024".
  return std::string(text.substr(5, 2)) + "-" + std::string(text.substr(8, 2)) + "-" +
         std::string(text.substr(0, 4));
}

// Lets a caller tell a badly formed date from one that does not exist: "02-30-2024" passes here
// but fails IsStoredDate.
bool IsDateForm(std::string_view text) {
  int a = 0, b = 0, c = 0;
  return Split(text, 2, 2, 4, a, b, c) || Split(text, 4, 2, 2, a, b, c);
}

bool IsIsoDay(std::string_view text) {
  int year = 0, month = 0, day = 0;
  return Split(text, 4, 2, 2, year, month, day) && IsDay(year, month, day);
}

}  // namespace bravello
