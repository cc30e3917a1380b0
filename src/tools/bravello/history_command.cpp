// bravello history DIR [--card N | --find TEXT] [--since YYYY-MM-DD] [--csv]: the journal's
// events, a golfer's or all, oldest first, the rounds still in the golfer's record marked; with
// --card N --plot FILE [--size WxH] the golfer's handicap over time as a picture.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "club_dir.h"
#include "commands.h"
#include "data/csv.h"
#include "data/golfer_rules.h"
#include "data/journal.h"
#include "data/journal_rounds.h"
#include "golfer_list.h"
#include "history_plot.h"
#include "kit/numtext.h"
#include "name_search.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// An empty optional means the option was not given, which is how Parse tells a repeated option
// from a first one; --csv is a plain flag and may be repeated.
struct Options {
  std::string dir;
  std::optional<int> card;
  std::optional<std::string> find;
  std::optional<std::string> since;  // YYYY-MM-DD
  bool csv = false;
  std::optional<std::string> plotFile;  // the picture's file
  std::optional<plot::ChartSize> size;
};

Options Parse(const Args& args) {
  if (args.empty() || args[0].starts_with("-")) Usage("history: no directory given");
  Options o;
  o.dir = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last matches none of the branches below and ends in
    // the refusal at the bottom, as a repeated one does.
    const bool hasValue = i + 1 < args.size();
    if (a == "--card" && hasValue && !o.card) {
      const std::string& v = args[++i];
      // Digits alone, so no sign or space gets through, and at most six of them, so stoi cannot
      // overflow: 999999 is the largest card taken.
      if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos) {
        Usage("history: --card takes a card number, not '" + v + "'");
      }
      o.card = std::stoi(v);
    } else if (a == "--find" && hasValue && !o.find) {
      o.find = args[++i];
      if (o.find->find_first_not_of(' ') == std::string::npos)
        Usage("history: --find needs a text to look for");
    } else if (a == "--since" && hasValue && !o.since) {
      o.since = args[++i];
      // A text with the form of a date but no such day, as 2023-02-30, gets the longer message.
      if (!IsIsoDay(*o.since)) {
        Usage("history: --since takes a date YYYY-MM-DD, not '" + *o.since + "'" +
              (IsDateForm(*o.since) ? ": that day does not exist" : ""));
      }
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--plot" && hasValue && !o.plotFile) {
      o.plotFile = args[++i];
      if (o.plotFile->empty()) Usage("history: --plot needs a file");
    } else if (a == "--size" && hasValue && !o.size) {
      const std::string& v = args[++i];
      o.size = ChartSizeOf(v);
      if (!o.size) {
        Usage("history: --size takes WIDTHxHEIGHT from " +
              std::to_string(plot::kSmallestChart.width) + "x" +
              std::to_string(plot::kSmallestChart.height) + " to " +
              std::to_string(plot::kLargestChart.width) + "x" +
              std::to_string(plot::kLargestChart.height) + ", not '" + v + "'");
      }
    } else {
      Usage("history: unknown or repeated argument '" + a + "'");
    }
  }
  // The combinations are checked once the whole line is read, so the order of the options does not
  // matter. RunHistory relies on the second check: it takes the card without a further look when a
  // picture is asked for.
  if (o.card && o.find) Usage("history: --card or --find, not both");
  if (o.plotFile && !o.card) Usage("history: --plot draws one golfer: give --card N");
  if (o.plotFile && o.csv) Usage("history: --plot or --csv, not both");
  if (o.size && !o.plotFile) Usage("history: --size is the size of a --plot picture");
  return o;
}

// A rating as typed (70.3); a handicap as the screens show it (10.56 for the single
// 10.5599995 the journal holds exactly).
std::string Real(const std::optional<float>& r) { return r ? ShortestReal(*r) : "?"; }
std::string Hcp(const std::optional<float>& h) {
  if (!h) return "?";
  // HandicapText may give nothing for a value; the shortest form of the real then stands in, so
  // that the event does not show a blank.
  const std::string text = HandicapText(*h);
  return text.empty() ? ShortestReal(*h) : text;
}
std::string Handicaps(const JournalEntry& e) {
  return "handicap " + Hcp(e.handicapBefore) + " -> " + Hcp(e.handicapAfter);
}
std::string Change(const JournalEntry& e) { return e.oldValue + " -> " + e.newValue; }

// The event in words.
std::string Described(const JournalEntry& e) {
  // There is no default case: an event without a case of its own leaves the switch and is
  // described by its journal name below. A new event should get its case here to read as words.
  switch (e.event) {
    case JournalEvent::kInit:
      return "club directory made" + (e.newValue.empty() ? "" : " (" + e.newValue + ")");
    case JournalEvent::kAdd: return "added, start date " + e.newValue;
    case JournalEvent::kImport:
      return "imported, start date " + e.newValue + ", handicap " + Hcp(e.handicapAfter);
    case JournalEvent::kReinstate: return "put back from the removed golfers";
    case JournalEvent::kScore:
      return "round " + (e.score ? std::to_string(*e.score) : "?") + " on " + Real(e.rating) +
             ", " + Handicaps(e);
    case JournalEvent::kScoreCorrection:
      return "score of slot " + e.item + " corrected " + Change(e) + ", " + Handicaps(e);
    case JournalEvent::kRatingCorrection:
      return "rating of slot " + e.item + " corrected " + Change(e) + ", " + Handicaps(e);
    case JournalEvent::kPassword: return "password changed";
    case JournalEvent::kLastName: return "last name " + Change(e);
    case JournalEvent::kFirstName: return "first name " + Change(e);
    case JournalEvent::kStartDate: return "start date " + Change(e);
    case JournalEvent::kMark: return "marked for deletion";
    case JournalEvent::kUnmark: return "mark for deletion taken off";
    case JournalEvent::kPurge:
      // A purge line with a card tells of one golfer removed, one without a card of the purge
      // itself; both give the number of golfers before and after.
      return std::string(e.card ? "removed by a purge" : "purge") + " (golfers " + Change(e) + ")";
    case JournalEvent::kRestore:
      return "club files restored from " + e.newValue +
             (e.oldValue.empty() ? "" : ", the files before kept in " + e.oldValue);
    case JournalEvent::kSettings: return "setting " + e.item + " " + Change(e);
    case JournalEvent::kCourseAdd: return "course " + e.item + " added: " + e.newValue;
    case JournalEvent::kCourseChange: return "course " + e.item + " changed: " + Change(e);
    case JournalEvent::kCourseRemove: return "course " + e.item + " removed: " + e.oldValue;
    case JournalEvent::kManagerPasswordSet: return "manager's password set";
    case JournalEvent::kManagerPasswordRemoved: return "manager's password removed";
    case JournalEvent::kManagerPasswordRefused: return "a round of wrong manager's passwords";
  }
  return std::string(JournalEventName(e.event));
}

// Counts bytes and does not cut a longer text, which pushes the rest of its line to the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The time as the journal's program wrote it, in its local time; with its offset from UTC
// (`offsets`) where the lines shown were not all written at one offset. Every text of the
// journal shows as text: a control code as its glyph.
void PrintLine(const JournalEntry& e, std::optional<int> slot, bool offsets, std::ostream& out) {
  // The first 19 characters are the date and time, as 2024-05-01T14:03:22, and the sign at
  // position 10 between them becomes a space. What follows them is the offset. The time must have
  // at least 11 characters for this.
  std::string when = e.time.substr(0, 19);
  when[10] = ' ';
  // Six spaces are as wide as an offset like +01:00, so the columns after it stay in line for an
  // entry without one.
  if (offsets) when += " " + (e.time.size() > 19 ? e.time.substr(19) : std::string("      "));
  std::ostringstream line;
  line << when << "  " << Padded(e.program, 8) << ' ' << Padded(e.terminal, 7) << ' ';
  if (e.card) line << "card " << *e.card << " " << e.lastName << " " << e.firstName << ": ";
  line << Described(e);
  if (slot) line << " [in the record, slot " << *slot << "]";
  // The line is put together first and converted as a whole, so that names, old and new values and
  // the program's name all go through ShownText.
  out << ShownText(line.str()) << '\n';
}

// As the other CSVs of the command: a byte order mark, CR LF, and no text taken for a formula.
void PrintCsvHeader(std::ostream& out) {
  out << kUtf8ByteOrderMark;
  for (std::string_view column : kJournalColumns) out << column << ',';
  // inRecord is not a column of the journal: it holds the slot worked out by RunHistory, and
  // PrintCsvLine must write it last to match.
  out << "inRecord\r\n";
}

// The columns that hold numbers, written as they stand (a handicap of -3.5 is no formula).
bool IsNumberColumn(std::string_view column) {
  // A column missing from this list is treated as text by PrintCsvLine, so a new column of numbers
  // that can be negative belongs here.
  for (std::string_view number : {"card", "score", "rating", "handicapBefore", "handicapAfter"}) {
    if (column == number) return true;
  }
  return false;
}

void PrintCsvLine(const JournalEntry& e, std::optional<int> slot, std::ostream& out) {
  // The line as the journal holds it, its fields taken apart at the tabs.
  std::string line = FormatJournalLine(e);
  // Takes off the line's end, which would otherwise become part of the last field.
  line.pop_back();
  std::size_t from = 0;
  std::size_t column = 0;
  // Counts the columns as it goes, so it must be called once for each field, from left to right. A
  // call left out or made twice would shift which fields count as numbers.
  auto field = [&](std::string_view text) {
    const bool number = column < kJournalColumns.size() && IsNumberColumn(kJournalColumns[column]);
    ++column;
    return CsvField(number ? std::string(text) : SpreadsheetText(text));
  };
  // Each tab ends one field; the field after the last tab is written below the loop. So "a", tab,
  // "b" gives a here and b there, and two tabs in a row give an empty field that keeps its place.
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) {
    out << field(std::string_view(line).substr(from, tab - from)) << ',';
  }
  out << field(std::string_view(line).substr(from)) << ',' << (slot ? std::to_string(*slot) : "")
      << "\r\n";
}

// The offset from UTC of a journal time ("+01:00"); "" when it has none.
std::string OffsetOf(const std::string& time) { return time.size() > 19 ? time.substr(19) : ""; }

// The cards the options ask for; nothing: every event.
std::optional<std::set<int>> WantedCards(const Options& o, FileSystem& files,
                                         const std::vector<JournalEntry>& entries) {
  // No set and an empty set differ: without one the events of the whole club show, those without a
  // card too, while an empty set, from a --find that matches nobody, shows none.
  if (o.card) return std::set<int>{*o.card};
  if (!o.find) return std::nullopt;
  std::set<int> cards;
  // The removed golfers are searched too, since their events stay in the journal after a purge.
  for (std::string_view file : {kGolferFileName, kRemovedFileName}) {
    for (const GolferRecord& g : ReadGolfers(files, file)) {
      if (GolferMatches(g, *o.find)) cards.insert(g.cardNumber);
    }
  }
  // The names in the journal are searched as well, in both orders, which finds a golfer by a name
  // since changed. One matching line is enough to bring in the card, and with it the card's events
  // under other names.
  const std::string wanted = FoldedUtf8(*o.find);
  for (const JournalEntry& e : entries) {
    if (!e.card) continue;
    const std::string name = FoldedUtf8(e.lastName + " " + e.firstName);
    const std::string reversed = FoldedUtf8(e.firstName + " " + e.lastName);
    if (name.find(wanted) != std::string::npos || reversed.find(wanted) != std::string::npos) {
      cards.insert(*e.card);
    }
  }
  return cards;
}

}  // namespace

int RunHistory(const Args& args, Console& io) {
  const Options o = Parse(args);
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(o.dir);
  const JournalContents journal = ReadJournal(*files);
  if (!journal.unreadableLines.empty()) {
    const bool one = journal.unreadableLines.size() == 1;
    io.err << "bravello: note: " << journal.unreadableLines.size()
           << (one ? " line of ITEM.005 is not a journal line and is"
                   : " lines of ITEM.005 are not journal lines and are")
           << " left out (bravello check names them)\n";
  }
  // The picture goes its own way from here: PlotHistory reads the golfer files itself and makes
  // its own refusals, so nothing below runs for it.
  if (o.plotFile) {
    return PlotHistory(
        *files, journal,
        PlotRequest{o.dir, *o.card, *o.plotFile, o.size.value_or(plot::ChartSize{}), o.since}, io);
  }
  const std::vector<JournalEntry>& entries = journal.entries;

  // Each card's lines, and the golfer of that card in the golfer file when there is one.
  std::map<int, std::vector<std::size_t>> byCard;
  // Keeps positions in the journal rather than copies, in journal order, so that the slots found
  // below can be put back at the right entries.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].card) byCard[*entries[i].card].push_back(i);
  }
  std::map<int, int> holders;  // card -> golfers holding it
  std::map<int, GolferRecord> holder;
  for (const GolferRecord& g : ReadGolfers(*files)) {
    ++holders[g.cardNumber];
    // When golfers share a card the last one overwrites the others here, so this record may be
    // used only where the count in holders is 1.
    holder[g.cardNumber] = g;
  }
  // A card is refused only when the golfer file, the journal and the removed golfers all lack it;
  // the last are read only if the first two fail. A known card without events is no error and ends
  // in "No events."
  if (o.card && holder.count(*o.card) == 0 && byCard.count(*o.card) == 0) {
    const std::vector<GolferRecord> removed = ReadGolfers(*files, kRemovedFileName);
    if (std::none_of(removed.begin(), removed.end(),
                     [&](const GolferRecord& g) { return g.cardNumber == *o.card; })) {
      RefuseUnknownCard(*o.card);
    }
  }
  std::vector<std::optional<int>> inRecord(entries.size());
  // Restores are looked for in the whole journal and not in a card's own lines, as they concern
  // the club's files; RestoresAfter then places them among the lines of one card.
  const std::vector<std::size_t> restores = RestoreLines(entries);
  for (const auto& [card, indices] : byCard) {
    // Looking up a card that no golfer holds adds it with a count of 0, so it is skipped as well,
    // and its rounds stay without a slot.
    if (holders[card] != 1) continue;  // removed, or a card two golfers share
    std::vector<JournalEntry> own;
    for (std::size_t i : indices) own.push_back(entries[i]);
    std::vector<std::optional<int>> slots =
        RoundsInRecord(own, holder[card], RestoresAfter(indices, restores));
    // The slots come back in the order of the card's own lines: for a card with the entries 2, 5
    // and 9, slots[1] belongs to entry 5.
    for (std::size_t k = 0; k < indices.size(); ++k) inRecord[indices[k]] = slots[k];
  }

  const std::optional<std::set<int>> cards = WantedCards(o, *files, entries);
  std::vector<std::size_t> wanted;
  std::set<std::string> offsets;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    // With a filter on cards, events that have no card, such as a changed setting, are left out.
    if (cards && (!e.card || cards->count(*e.card) == 0)) continue;
    // Dates written year first sort as text, so no conversion is needed: --since 2024-05-01 keeps
    // that day and drops 2024-04-30. The day is the one in the entry's own local time.
    if (o.since && e.time.substr(0, 10) < *o.since) continue;
    wanted.push_back(i);
    // Gathered from the lines to be shown alone, which is why they are chosen in full before the
    // first is printed: whether offsets show must be the same for each line.
    offsets.insert(OffsetOf(e.time));
  }
  if (o.csv) PrintCsvHeader(io.out);
  const std::size_t shown = wanted.size();
  for (std::size_t i : wanted) {
    if (o.csv) {
      PrintCsvLine(entries[i], inRecord[i], io.out);
    } else {
      PrintLine(entries[i], inRecord[i], offsets.size() > 1, io.out);
    }
  }
  // Said for the listing only; a CSV without events is just its header, with no sentence that a
  // spreadsheet would take for a row.
  if (!o.csv && shown == 0) {
    io.out << (journal.present ? "No events." : "No events: " + o.dir + " has no journal yet.")
           << '\n';
  }
  // Goes to the error stream after the events, and only when --card or --find named the golfers.
  if (cards) {
    for (int card : *cards) {
      if (holders[card] > 1) {
        io.err << "bravello: note: card " << card << " is held by " << holders[card]
               << " golfers; their rounds are not marked\n";
      }
    }
  }
  return kOk;
}

}  // namespace bravello::tool
