/*
 * Keeps a count of wrong answers in a one-line file and turns it, with the time of the last, into
 * a wait. A wrong answer reads the record, adds one and writes it back; a right one deletes the
 * file. Times are compared in UTC seconds, so a change of the local offset does not alter the
 * wait.
 */
#include "data/password_failures.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "data/journal.h"
#include "platform/errors.h"

namespace bravello {

namespace {

// Days from 1970-01-01 to the date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // The year is counted from March, which puts the leap day at its end. 1970-01-01 becomes year
  // 1969, era 4, year 369 of the era and day 306, and the sum comes to 0.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero; taking off 399 first rounds negative years down to the era
  // they lie in.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::int64_t UtcSeconds(const LocalDateTime& t) {
  // The offset is taken off: 10:30 at +60 minutes is 09:30 UTC.
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second -
         static_cast<std::int64_t>(t.utcOffsetMinutes) * 60;
}

std::string PasswordFailuresText(int wrong, const LocalDateTime& last) {
  return std::to_string(wrong) + " " + JournalTime(last) + "\n";
}

std::optional<PasswordFailures> ParsePasswordFailures(std::string_view text) {
  // The line end closes a whole record, so a line cut off before it is refused even if the rest
  // would parse.
  if (!text.ends_with('\n')) return std::nullopt;
  text.remove_suffix(1);
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  PasswordFailures f;
  const char* end = text.data() + blank;
  auto [at, ec] = std::from_chars(text.data(), end, f.wrong);
  // The number must fill all the text before the blank, so "3x" is refused, and so is a count
  // below 1.
  if (ec != std::errc() || at != end || f.wrong < 1) return std::nullopt;
  std::optional<LocalDateTime> last = ParseJournalTime(text.substr(blank + 1));
  if (!last) return std::nullopt;
  f.lastAt = UtcSeconds(*last);
  return f;
}

PasswordFailures ReadPasswordFailures(FileSystem& files, const LocalDateTime& now) {
  // A count of one full round makes SecondsToWait ask for the first wait, counted from `now`.
  const PasswordFailures damaged{kPasswordRoundTries, UtcSeconds(now)};
  try {
    if (!files.Exists(kPasswordFailuresFileName)) return {};
    return ParsePasswordFailures(files.ReadAll(kPasswordFailuresFileName)).value_or(damaged);
  } catch (const RunTimeError&) {
    return damaged;
  }
}

PasswordFailures RecordWrongAnswer(FileSystem& files, const LocalDateTime& now) {
  PasswordFailures f = ReadPasswordFailures(files, now);
  f.wrong = std::min(f.wrong, 1'000'000) + 1;
  f.lastAt = UtcSeconds(now);
  files.WriteAtomically(kPasswordFailuresFileName, PasswordFailuresText(f.wrong, now));
  return f;
}

void ClearPasswordFailures(FileSystem& files) {
  if (!files.Exists(kPasswordFailuresFileName)) return;
  files.Remove(kPasswordFailuresFileName);
  files.SyncDirectory();
}

std::int64_t SecondsToWait(const PasswordFailures& failures, std::int64_t now) {
  // Only a count that completes a round waits: 3 and 6 do, 4 and 5 do not.
  if (failures.wrong <= 0 || failures.wrong % kPasswordRoundTries != 0) return 0;
  const int rounds = failures.wrong / kPasswordRoundTries;
  std::int64_t wait = kFirstRoundWaitSeconds;
  // Doubling stops once the longest wait is reached, so many rounds cannot overflow it. Six rounds
  // give 30, 60, 120, 240, 480, 960, which the next line cuts to 900.
  for (int r = 1; r < rounds && wait < kLongestWaitSeconds; ++r) wait *= 2;
  wait = std::min(wait, kLongestWaitSeconds);
  const std::int64_t since = now - failures.lastAt;
  if (since < 0) return wait;  // the clock has gone back: from now
  return std::max<std::int64_t>(0, wait - since);
}

}  // namespace bravello
