#include "cli.h"

#include <charconv>
#include <cmath>

namespace bravello::tool {

void Usage(std::string message) { throw UsageError{std::move(message)}; }
void Refuse(std::string message) { throw Refusal{std::move(message)}; }

std::string HelpText() {
  return R"(Usage: bravello COMMAND DIR [ARGUMENTS]

Looks after the files of a club directory (ITEM.001 golfers, ITEM.002 courses, ITEM.003
settings, ITEM.099 removed golfers).

  bravello init DIR [--demo]
      Creates DIR if needed and writes the default settings (ITEM.003), an empty course file
      and an empty removed-golfers file. --demo also writes a few courses and golfers with
      scores. Refuses when DIR already holds any club file (ITEM.*).

  bravello settings DIR
      Prints the settings, one NAME=VALUE a line: clubName, clubLocation, holesPerRound,
      defaultRating, hotKeyLetter, exitFlag1, exitFlag2, exitFlag3 (-1 yes, 0 no), noticeText.

  bravello settings DIR NAME=VALUE...
      Changes those settings; every other field of ITEM.003 is kept as it is. Refuses, leaving
      the file untouched, a value with a character that cannot be stored.

  bravello golfers DIR [--csv]
      Lists the golfers in file order; --csv writes the full records as CSV with the header
      recordNumber,password,lastName,firstName,startDate,cardNumber,addMark,deleteMark,
      totalScores,handicap,lastScore,lastRating,score1,rating1,...,score20,rating20

  bravello golfers DIR import FILE.csv
      Appends the records of a CSV of that layout (recordNumber is ignored). Refuses the whole
      file, naming the line and the reason, on a duplicate or unstorable password, a field too
      long or a value out of range; nothing is written then.

  bravello courses DIR
      Lists the courses: id, name and the six ratings.

  bravello courses DIR add ID NAME R1 R2 R3 R4 R5 R6
      Adds a course in its place in id order. Refuses a duplicate id or one of more than 4
      characters.

  bravello courses DIR remove ID
      Removes the course with that id.

  bravello check DIR
      Reads every club file and reports what is wrong: partial records, duplicate passwords,
      a course file out of order, leftovers of an interrupted purge, a settings file that does
      not decode.

Exit status: 0 done (check: all is well), 1 refused or a problem found, 2 usage error.
)";
}

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low,
                                         std::int64_t high) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<float> ParseReal(std::string_view text) {
  float value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || first == last || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string RealText(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace bravello::tool
