// The club's journal ITEM.005: one line for each change of a club file, appended by every
// program of the suite and every bravello command after the change is on the disk. UTF-8 text,
// tab-separated, a header line of the column names first, every line ended by '\n':
//
//   time            local time with its offset from UTC: 2026-12-22T10:30:00+01:00
//   program         MARDEK, PELWIN, VESKAL, TALBEN or bravello
//   terminal        the terminal it ran on as named under /dev (pts/3, tty1), or -
//   event           what happened (JournalEventName)
//   card            the golfer's card number; empty when the event is not about one golfer
//   lastName        the golfer's names as they were after the event
//   firstName
//   item            what the event changed: a score slot (1-20), a setting, a course id
//   score, rating   the round the event is about, as it stands after it
//   old, new        the value before and after: a name, a date, a score, a setting's value
//   handicapBefore  the golfer's handicap before and after the event
//   handicapAfter
//
// Reals are written in their shortest exact form ("13.44", "70"). Fields hold no tab and no
// control character (they are shown as their code page 437 glyphs). The journal never holds a
// password, a golfer's or the manager's. A last line without its '\n' (a crash while appending)
// is left out when the journal is read and cut off by the next append.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/machine.h"

namespace bravello {

enum class JournalEvent {
  kInit,                    // a new club directory
  kAdd,                     // a golfer added (new: the start date)
  kScore,                   // a round entered (score, rating, handicaps)
  kScoreCorrection,         // a stored score corrected (item: slot; old, new; handicaps)
  kRatingCorrection,        // a stored course rating corrected (item: slot; old, new; handicaps)
  kPassword,                // a golfer's password changed (no value: never the password)
  kLastName,                // old, new
  kFirstName,               // old, new
  kStartDate,               // old, new
  kMark,                    // marked for deletion
  kUnmark,                  // the mark taken off
  kPurge,                   // a golfer removed by a purge, or (no card) a purge that removed
                            // none; old, new: the golfers before and after
  kImport,                  // a golfer added by bravello golfers import
  kReinstate,               // a removed golfer put back
  kRestore,                 // the club files put back from a backup (new: the backup; old:
                            // where the files before it were kept)
  kSettings,                // a setting changed (item: its name; old, new)
  kCourseAdd,               // item: the course id; new: name and ratings
  kCourseChange,            // item: the course id; old, new: name and ratings
  kCourseRemove,            // item: the course id; old: name and ratings
  kManagerPasswordSet,      // set or changed
  kManagerPasswordRemoved,  //
  kManagerPasswordRefused,  // a round of wrong answers at the manager's password (new: the
                            // wrong answers in a row so far)
};

// "score-correction" and so on: the event as the journal names it.
std::string_view JournalEventName(JournalEvent event);
std::optional<JournalEvent> JournalEventNamed(std::string_view name);

struct JournalEntry {
  std::string time;      // ISO 8601 local time with offset (JournalTime)
  std::string program;   // the program's name
  std::string terminal;  // "pts/3", or "-"
  JournalEvent event = JournalEvent::kInit;
  std::optional<int> card;
  std::string lastName;
  std::string firstName;
  std::string item;
  std::optional<int> score;
  std::optional<float> rating;
  std::string oldValue;
  std::string newValue;
  std::optional<float> handicapBefore;
  std::optional<float> handicapAfter;

  bool operator==(const JournalEntry&) const = default;
};

// The column names, in order: the journal's header line.
inline constexpr std::array<std::string_view, 14> kJournalColumns = {
    "time", "program", "terminal", "event", "card", "lastName",       "firstName",
    "item", "score",   "rating",   "old",   "new",  "handicapBefore", "handicapAfter"};
std::string JournalHeaderLine();  // with its '\n'

// 2026-12-22T10:30:00+01:00
std::string JournalTime(const LocalDateTime& t);
// The date and time of a journal time; nothing when it is not of that form.
std::optional<LocalDateTime> ParseJournalTime(std::string_view text);

// One line with its '\n'. Texts that are not valid UTF-8, and tabs and control characters in
// them, are made harmless (U+FFFD, the code page 437 glyph).
std::string FormatJournalLine(const JournalEntry& entry);
// The entry of one line (without its '\n'); nothing for a line of another form.
std::optional<JournalEntry> ParseJournalLine(std::string_view line);

// Who writes the lines, and when.
struct JournalStamp {
  std::string time;
  std::string program;
  std::string terminal;
};
JournalStamp MakeJournalStamp(const LocalDateTime& now, std::string_view program,
                              std::string_view terminal);

// Appends the entries, stamped, to ITEM.005 (made, with its header line, when missing) and
// flushes them to the disk; nothing for none. RunTimeError when the journal cannot be written,
// with the journal as it was.
void AppendJournal(FileSystem& files, const JournalStamp& stamp, std::vector<JournalEntry> entries);

// The journal as read.
struct JournalContents {
  bool present = false;               // ITEM.005 exists
  std::vector<JournalEntry> entries;  // in the order they were appended
  std::vector<int> unreadableLines;   // line numbers (from 1) of lines of another form
  bool unfinishedLastLine = false;    // the last line lacks its '\n' (left out)
};
JournalContents ParseJournal(std::string_view bytes);
// ITEM.005 of the directory; not present when it is missing. File errors are RunTimeErrors.
JournalContents ReadJournal(FileSystem& files);

// The entries of one golfer's card number, in order.
std::vector<JournalEntry> EntriesOfCard(const std::vector<JournalEntry>& entries, int card);

}  // namespace bravello
