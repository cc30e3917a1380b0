/*
 * Turns journal entries into tab-separated lines and back, and appends and reads the journal file.
 * Writing goes from AppendJournal, which stamps the entries, through FormatJournalLine, which
 * cleans the texts and joins the fields, to a single AppendLines call. Reading goes from
 * ReadJournal through ParseJournal, which cuts the bytes at '\n', to ParseJournalLine, which
 * accepts a line whole or not at all. Both directions depend on the field order of kJournalColumns
 * and on the same table of event names.
 */
#include "data/journal.h"

#include <charconv>
#include <cstdio>

#include "data/club_files.h"
#include "kit/numtext.h"
#include "platform/cp437.h"

namespace bravello {

namespace {

struct EventName {
  JournalEvent event;
  std::string_view name;
};

// Both lookups search this table. An event without a row would be written with an empty name, and
// its line refused on reading; a renamed event makes lines already written under the old name
// unreadable.
constexpr EventName kEventNames[] = {
    {JournalEvent::kInit, "init"},
    {JournalEvent::kAdd, "add"},
    {JournalEvent::kScore, "score"},
    {JournalEvent::kScoreCorrection, "score-correction"},
    {JournalEvent::kRatingCorrection, "rating-correction"},
    {JournalEvent::kPassword, "password"},
    {JournalEvent::kLastName, "last-name"},
    {JournalEvent::kFirstName, "first-name"},
    {JournalEvent::kStartDate, "start-date"},
    {JournalEvent::kMark, "mark"},
    {JournalEvent::kUnmark, "unmark"},
    {JournalEvent::kPurge, "purge"},
    {JournalEvent::kImport, "import"},
    {JournalEvent::kReinstate, "reinstate"},
    {JournalEvent::kRestore, "restore"},
    {JournalEvent::kSettings, "settings"},
    {JournalEvent::kCourseAdd, "course-add"},
    {JournalEvent::kCourseChange, "course-change"},
    {JournalEvent::kCourseRemove, "course-remove"},
    {JournalEvent::kManagerPasswordSet, "manager-password-set"},
    {JournalEvent::kManagerPasswordRemoved, "manager-password-removed"},
    {JournalEvent::kManagerPasswordRefused, "manager-password-refused"},
};

// A field as it may stand in a line: valid UTF-8 without tabs or control characters.
std::string Clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The longest valid UTF-8 sequence from i (1 to 4 bytes), or one bad byte.
    std::size_t length = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 means 2 bytes, 0xE2 means 3, 0xF0 means 4. A stray
    // continuation byte such as 0x80 keeps length 1 and is left for the decoder to refuse.
    if (lead >= 0xC0) length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::optional<std::u32string> cp;
    // A sequence cut short by the end of the text is not decoded, so cp stays empty and the lead
    // counts as a bad byte.
    if (i + length <= text.size()) cp = DecodeUtf8(text.substr(i, length));
    if (!cp || cp->size() != 1) {
      out += "\uFFFD";
      // Skipping one byte, not the whole expected length, keeps good text after a broken lead:
      // 0xC3 followed by 'A' gives U+FFFD and then A.
      ++i;
      continue;
    }
    const char32_t c = (*cp)[0];
    if (c < 0x20 || c == 0x7F) {
      // Tabs and newlines come this way too; left as they are, they would shift the fields or
      // split the line.
      out += Cp437Utf8(static_cast<std::uint8_t>(c));
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

// An absent number becomes an empty field, which ParseOptional reads back as absent; a zero is
// written "0" and stays distinct from it.
std::string Number(std::optional<int> n) { return n ? std::to_string(*n) : std::string(); }
std::string Real(std::optional<float> r) { return r ? ShortestReal(*r) : std::string(); }

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    std::size_t tab = line.find('\t');
    // With no tab left, substr takes the rest, so an empty line gives one empty field and "a\t"
    // gives two. The views point into the caller's text and must not outlive it.
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// Empty: nothing; else the whole field as the number, or false.
template <typename T>
bool ParseOptional(std::string_view text, std::optional<T>& out) {
  if (text.empty()) return true;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the test on end is what refuses
  // "12x". A number too large for the type is refused through ec.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool TwoDigits(std::string_view text, std::size_t at, int& out) {
  if (at + 2 > text.size()) return false;
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  out = (a - '0') * 10 + (b - '0');
  return true;
}

}  // namespace

std::string_view JournalEventName(JournalEvent event) {
  for (const EventName& e : kEventNames) {
    if (e.event == event) return e.name;
  }
  return "";
}

std::optional<JournalEvent> JournalEventNamed(std::string_view name) {
  for (const EventName& e : kEventNames) {
    if (e.name == name) return e.event;
  }
  return std::nullopt;
}

std::string JournalHeaderLine() {
  std::string line;
  for (std::string_view column : kJournalColumns) {
    if (!line.empty()) line += '\t';
    line += column;
  }
  return line + '\n';
}

std::string JournalTime(const LocalDateTime& t) {
  const int offset = t.utcOffsetMinutes;
  // The sign is split off first because / and % on a negative offset would each give a negative
  // part; -330 is written as "-05:30".
  const int magnitude = offset < 0 ? -offset : offset;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return buf;
}

// The length is tested before any character is looked at, so the fixed positions up to 22 are
// within the text.
std::optional<LocalDateTime> ParseJournalTime(std::string_view text) {
  // 2026-12-22T10:30:00+01:00
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':') {
    return std::nullopt;
  }
  LocalDateTime t;
  int century = 0;
  int year = 0;
  int offsetHours = 0;
  int offsetMinutes = 0;
  if (!TwoDigits(text, 0, century) || !TwoDigits(text, 2, year) || !TwoDigits(text, 5, t.month) ||
      !TwoDigits(text, 8, t.day) || !TwoDigits(text, 11, t.hour) ||
      !TwoDigits(text, 14, t.minute) || !TwoDigits(text, 17, t.second) ||
      !TwoDigits(text, 20, offsetHours) || !TwoDigits(text, 23, offsetMinutes)) {
    return std::nullopt;
  }
  // The year is read as two pairs: 20 and 26 give 2026.
  t.year = century * 100 + year;
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
      t.second > 60 || offsetMinutes > 59) {
    return std::nullopt;
  }
  // The sign covers hours and minutes together: "-01:30" gives -90.
  t.utcOffsetMinutes = (text[19] == '-' ? -1 : 1) * (offsetHours * 60 + offsetMinutes);
  return t;
}

std::string FormatJournalLine(const JournalEntry& e) {
  // This order must match kJournalColumns and the indexes used in ParseJournalLine. The event name
  // and the numbers are made here, so only the entry's own texts go through Clean.
  const std::string fields[] = {Clean(e.time),          Clean(e.program),
                                Clean(e.terminal),      std::string(JournalEventName(e.event)),
                                Number(e.card),         Clean(e.lastName),
                                Clean(e.firstName),     Clean(e.item),
                                Number(e.score),        Real(e.rating),
                                Clean(e.oldValue),      Clean(e.newValue),
                                Real(e.handicapBefore), Real(e.handicapAfter)};
  std::string line = fields[0];
  for (std::size_t i = 1; i < std::size(fields); ++i) line += '\t' + fields[i];
  return line + '\n';
}

std::optional<JournalEntry> ParseJournalLine(std::string_view line) {
  if (!DecodeUtf8(line)) return std::nullopt;
  std::vector<std::string_view> f = SplitTabs(line);
  if (f.size() != kJournalColumns.size()) return std::nullopt;
  // The tabs went with the split, so any control character still here is foreign. A '\r' before
  // the '\n' is enough to refuse an entry's line.
  for (std::string_view field : f) {
    for (char c : field) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    }
  }
  JournalEntry e;
  std::optional<JournalEvent> event = JournalEventNamed(f[3]);
  // The time is parsed only to check its form and is kept as text. Names, item and values may be
  // empty, but time, program, terminal and event may not.
  if (!ParseJournalTime(f[0]) || f[1].empty() || f[2].empty() || !event) return std::nullopt;
  e.time = f[0];
  e.program = f[1];
  e.terminal = f[2];
  e.event = *event;
  e.lastName = f[5];
  e.firstName = f[6];
  e.item = f[7];
  e.oldValue = f[10];
  e.newValue = f[11];
  if (!ParseOptional(f[4], e.card) || !ParseOptional(f[8], e.score) ||
      !ParseOptional(f[9], e.rating) || !ParseOptional(f[12], e.handicapBefore) ||
      !ParseOptional(f[13], e.handicapAfter)) {
    return std::nullopt;
  }
  return e;
}

JournalStamp MakeJournalStamp(const LocalDateTime& now, std::string_view program,
                              std::string_view terminal) {
  // An empty terminal becomes "-" because ParseJournalLine refuses a line whose terminal field is
  // empty.
  return {JournalTime(now), std::string(program), std::string(terminal.empty() ? "-" : terminal)};
}

void AppendJournal(FileSystem& files, const JournalStamp& stamp,
                   std::vector<JournalEntry> entries) {
  if (entries.empty()) return;
  std::string lines;
  // The vector is this function's own copy, so stamping leaves the caller's entries alone;
  // whatever stamp fields they held are overwritten.
  for (JournalEntry& e : entries) {
    e.time = stamp.time;
    e.program = stamp.program;
    e.terminal = stamp.terminal;
    lines += FormatJournalLine(e);
  }
  files.AppendLines(kJournalFileName, lines, JournalHeaderLine());
}

JournalContents ParseJournal(std::string_view bytes) {
  JournalContents out;
  out.present = true;
  int number = 0;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      out.unfinishedLastLine = true;
      break;
    }
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    ++number;
    if (number == 1 && line.starts_with("time\t")) continue;  // the header line
    if (std::optional<JournalEntry> e = ParseJournalLine(line)) {
      out.entries.push_back(std::move(*e));
    } else {
      out.unreadableLines.push_back(number);
    }
  }
  return out;
}

JournalContents ReadJournal(FileSystem& files) {
  // A missing journal leaves present false, while an empty one gives present true with no entries.
  if (!files.Exists(kJournalFileName)) return {};
  return ParseJournal(files.ReadAll(kJournalFileName));
}

std::vector<JournalEntry> EntriesOfCard(const std::vector<JournalEntry>& entries, int card) {
  std::vector<JournalEntry> out;
  for (const JournalEntry& e : entries) {
    // An entry without a card equals no number, not even 0, so club events such as a restore are
    // left out.
    if (e.card == card) out.push_back(e);
  }
  return out;
}

}  // namespace bravello
