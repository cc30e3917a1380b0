// The failure record of the manager's password, ITEM.007: the wrong answers in a row since the
// last right one and the time of the last, so that guessing is slowed down however often the
// programs start. One line: the count, a blank, the local time with its offset from UTC
// (2026-12-22T10:30:00+01:00). No file: no wrong answer.
#pragma once

#include <cstdint>
#include <optional>

#include "data/club_files.h"
#include "platform/filesystem.h"
#include "platform/machine.h"

namespace bravello {

// Wrong answers that make a round of the password's prompt.
constexpr int kPasswordRoundTries = 3;
// The wait after the first failed round, doubled after each more, up to the longest.
constexpr std::int64_t kFirstRoundWaitSeconds = 30;
constexpr std::int64_t kLongestWaitSeconds = 15 * 60;

struct PasswordFailures {
  int wrong = 0;            // wrong answers in a row
  std::int64_t lastAt = 0;  // the last of them, in seconds since 1970 (UTC)
};

// Seconds since 1970 (UTC) of a local time with its offset.
std::int64_t UtcSeconds(const LocalDateTime& t);

// The record's line, and the record of a line; nothing for a line of another form.
std::string PasswordFailuresText(int wrong, const LocalDateTime& last);
std::optional<PasswordFailures> ParsePasswordFailures(std::string_view text);

// The record as ITEM.007 holds it. A file that is there but does not read as a record (cut
// off, unreadable) counts as a failed round just ended (`now`): it slows the next answer down
// rather than let a damaged record reset the count.
PasswordFailures ReadPasswordFailures(FileSystem& files, const LocalDateTime& now);
// One wrong answer more, written (atomically) before it is shown as wrong; the new record.
PasswordFailures RecordWrongAnswer(FileSystem& files, const LocalDateTime& now);
// The right answer: the record goes.
void ClearPasswordFailures(FileSystem& files);

// How long the next answer must wait, from `now` (0: at once). Within a round it need not;
// after the r-th failed round, kFirstRoundWaitSeconds * 2^(r-1) after the last wrong answer, at
// most kLongestWaitSeconds (also when the clock has gone back).
std::int64_t SecondsToWait(const PasswordFailures& failures, std::int64_t now);

}  // namespace bravello
