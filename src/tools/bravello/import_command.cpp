// bravello golfers DIR import FILE.csv [--dry-run] [--keep-handicaps] [--transliterate]:
// appends the golfers of a CSV file, all or none. The file is read a line at a time and each
// line checked as it comes, keeping only the records it gives; then the golfer file is written
// anew in blocks.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <unordered_map>

#include "club_dir.h"
#include "commands.h"
#include "data/club_files.h"
#include "data/csv.h"
#include "data/golfer_append.h"
#include "data/golfer_file.h"
#include "data/index_types.h"
#include "data/journal_events.h"
#include "golfer_csv_import.h"
#include "golfer_table.h"
#include "journal_command.h"
#include "today.h"

namespace bravello::tool {

namespace {

// The journal gets the golfers added in appends of this many lines.
constexpr std::size_t kJournalBlock = 1024;
// At most this many refused lines are listed.
constexpr std::size_t kListedProblems = 20;
constexpr int kHighestCard = std::numeric_limits<std::int16_t>::max();
// The holder of a card number given by the import itself.
constexpr int kGivenHere = std::numeric_limits<int>::min();

struct ImportRequest {
  std::string dir;
  std::string path;
  bool dryRun = false;
  CsvImportOptions options;
};

ImportRequest ParseArgs(const std::string& dir, const Args& args) {
  ImportRequest request{dir, "", false, {}};
  for (const std::string& a : args) {
    if (a == "--dry-run") {
      request.dryRun = true;
    } else if (a == "--keep-handicaps") {
      request.options.keepHandicaps = true;
    } else if (a == "--transliterate") {
      request.options.transliterate = true;
    } else if (a.starts_with("-") && a != "-") {
      Usage("golfers: import: unknown option '" + a + "'");
    } else if (request.path.empty()) {
      request.path = a;
    } else {
      Usage("golfers: import takes one CSV file");
    }
  }
  if (request.path.empty()) Usage("golfers: import takes one CSV file");
  return request;
}

// The stored password field as one number, for looking it up.
std::uint64_t PasswordKey(const GolferRecord& r) {
  std::uint64_t key = 0;
  for (char c : r.password.Bytes()) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

// Who holds each password and card number: a record of the golfer file (a positive record
// number) or a line of the CSV file (its negated line number).
class Holders {
 public:
  Holders() : cards_(static_cast<std::size_t>(kHighestCard) + 1, 0) {}

  // Nothing when the golfer's password and card are free; else says who has them.
  void Check(const GolferRecord& r, bool cardGiven, std::vector<std::string>& problems) const {
    if (auto it = passwords_.find(PasswordKey(r)); it != passwords_.end()) {
      problems.push_back("the password is already the password " + Where(it->second));
    }
    if (cardGiven && Card(r.cardNumber) != 0) {
      problems.push_back("cardNumber " + std::to_string(r.cardNumber) +
                         " is already the card number " + Where(Card(r.cardNumber)));
    }
  }
  void Take(const GolferRecord& r, bool cardGiven, int holder) {
    passwords_.emplace(PasswordKey(r), holder);
    if (cardGiven) TakeCard(r.cardNumber, holder);
  }
  void TakeCard(int card, int holder) {
    highest_ = std::max(highest_, card);
    if (card >= 1 && card <= kHighestCard && Card(card) == 0)
      cards_[static_cast<std::size_t>(card)] = holder;
  }
  // A card number no golfer holds: one above the highest ever given, else the lowest free.
  int FreeCard() {
    if (highest_ < kHighestCard) return ++highest_;
    while (lowestFree_ <= kHighestCard && Card(lowestFree_) != 0) ++lowestFree_;
    return lowestFree_;
  }

 private:
  [[nodiscard]] int Card(int card) const {
    return card >= 1 && card <= kHighestCard ? cards_[static_cast<std::size_t>(card)] : 0;
  }
  static std::string Where(int holder) {
    return holder > 0 ? "of record " + std::to_string(holder)
                      : "on line " + std::to_string(-holder);
  }

  std::unordered_map<std::uint64_t, int> passwords_;
  std::vector<int> cards_;
  int highest_ = 0;
  int lowestFree_ = 1;
};

// What the golfer file holds before the import.
struct Existing {
  std::int64_t records = 0;
  std::uint64_t tail = 0;  // bytes of a partial record at its end
};

Existing ReadExisting(FileSystem& files, Holders& holders) {
  Existing e;
  if (files.Exists(kGolferFileName)) {
    e.tail = files.Open(kGolferFileName, OpenMode::kReadOnly)->Length() % kGolferRecordSize;
  }
  ForEachGolferRecord(files, kGolferFileName, [&](std::int64_t n, const GolferRecord& r) {
    e.records = n;
    if (n <= kHighestCard) holders.Take(r, true, static_cast<int>(n));
  });
  // The removed golfers' card numbers are not given again either.
  ForEachGolferRecord(files, kRemovedFileName, [&](std::int64_t, const GolferRecord& r) {
    holders.TakeCard(r.cardNumber, 0);
  });
  return e;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

// The lines that cannot be added: the first few in full, then how many more.
class Refusals {
 public:
  void Add(int line, const std::vector<std::string>& problems) {
    if (listed_.size() < kListedProblems) {
      listed_.push_back("line " + std::to_string(line) + ": " + Joined(problems));
    } else {
      ++more_;
    }
  }
  [[nodiscard]] bool Any() const { return !listed_.empty(); }
  [[noreturn]] void Refuse(const std::string& path) const {
    std::string message = path + ": nothing was added:";
    for (const std::string& l : listed_) message += "\n  " + l;
    if (more_ > 0) message += "\n  and " + std::to_string(more_) + " more lines";
    tool::Refuse(message);
  }

 private:
  std::vector<std::string> listed_;
  std::size_t more_ = 0;
};

struct Imported {
  std::vector<GolferBytes> records;
  std::vector<std::uint8_t> cardGiven;
};

Imported ReadCsvGolfers(const ImportRequest& request, const Existing& existing, Holders& holders) {
  const std::string& path = request.path;
  std::ifstream file(path, std::ios::binary);
  if (!file) Refuse(path + ": cannot read it: " + std::strerror(errno));
  CsvReader reader(file);
  Imported imported;
  Refusals refusals;
  try {
    std::optional<CsvRow> header = reader.Next();
    if (!header) Refuse(path + ": empty, without the header line; nothing was added");
    std::vector<std::string> problems;
    std::optional<GolferColumns> columns = GolferColumns::FromHeader(header->fields, problems);
    if (!columns) {
      refusals.Add(header->line, {"the header line: " + Joined(problems)});
      refusals.Refuse(path);
    }
    CsvImportOptions options = request.options;
    options.decimalComma = reader.Separator() != ',';
    options.today = TodayText();
    bool beyond = false;
    while (std::optional<CsvRow> row = reader.Next()) {
      CsvGolfer g = GolferFromCsv(*columns, row->fields, options);
      if (g.problems.empty()) holders.Check(g.record, g.cardGiven, g.problems);
      const std::int64_t total =
          existing.records + static_cast<std::int64_t>(imported.records.size()) + 1;
      if (!beyond && total > kMaxGolfers) {
        beyond = true;
        g.problems.push_back("the golfer file would hold more than the " +
                             std::to_string(kMaxGolfers) + " golfers the system keeps (it holds " +
                             std::to_string(existing.records) + ")");
      }
      if (!g.problems.empty()) {
        refusals.Add(row->line, g.problems);
        continue;
      }
      holders.Take(g.record, g.cardGiven, -row->line);
      if (!refusals.Any()) {
        imported.records.push_back(EncodeGolfer(g.record));
        imported.cardGiven.push_back(g.cardGiven ? 1 : 0);
      }
    }
  } catch (const CsvError& e) {
    refusals.Add(e.line, {e.reason});
  }
  if (refusals.Any()) refusals.Refuse(path);
  return imported;
}

// Card numbers for the golfers whose line gave none, once every given one is known.
void GiveCards(Imported& imported, Holders& holders) {
  for (std::size_t k = 0; k < imported.records.size(); ++k) {
    if (imported.cardGiven[k]) continue;
    GolferBytes& bytes = imported.records[k];
    GolferRecord r = DecodeGolfer(bytes);
    r.cardNumber = static_cast<std::int16_t>(holders.FreeCard());
    holders.TakeCard(r.cardNumber, kGivenHere);
    bytes = EncodeGolfer(r);
  }
}

}  // namespace

int RunImport(const std::string& dir, const Args& args, Console& io) {
  const ImportRequest request = ParseArgs(dir, args);
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  if (!request.dryRun) {
    HoldClubDirectory(*files, dir);
  } else {
    // Only read: beside the programs' operations (what they add meanwhile is not counted).
    EnterClubDirectory(*files, dir, /*orNote=*/true);
  }
  RequireClub(*files, dir);
  RequireWholeGolferFile(*files, dir, io.err);
  Holders holders;
  const Existing existing = ReadExisting(*files, holders);
  if (existing.records > kMaxGolfers) {
    Refuse(dir + "/ITEM.001 already holds more than the " + std::to_string(kMaxGolfers) +
           " golfers the system keeps; nothing was added");
  }
  Imported imported = ReadCsvGolfers(request, existing, holders);
  GiveCards(imported, holders);
  const std::size_t n = imported.records.size();
  const std::string golfers = n == 1 ? " golfer" : " golfers";
  if (n == 0) {
    io.out << request.path << " holds no golfers; nothing was added.\n";
    return kOk;
  }
  const std::int64_t first = existing.records + 1;
  const std::int64_t last = existing.records + static_cast<std::int64_t>(n);
  const std::string records =
      n == 1 ? "record " + std::to_string(first)
             : "records " + std::to_string(first) + " to " + std::to_string(last);
  if (request.dryRun) {
    io.out << "Would add " << n << golfers << " to " << dir << " as " << records
           << " (a dry run: nothing was changed):\n"
           << GolferTableHead() << '\n';
    for (std::size_t k = 0; k < n; ++k) {
      io.out << GolferTableLine(first + static_cast<std::int64_t>(k),
                                DecodeGolfer(imported.records[k]))
             << '\n';
    }
    return kOk;
  }
  AppendGolfersWhole(*files, existing.records, imported.records);
  for (std::size_t from = 0; from < n; from += kJournalBlock) {
    std::vector<JournalEntry> entries;
    for (std::size_t k = from; k < n && k < from + kJournalBlock; ++k) {
      entries.push_back(ArrivalEntry(JournalEvent::kImport, DecodeGolfer(imported.records[k])));
    }
    JournalCommand(*files, std::move(entries), io);
  }
  if (existing.tail != 0) {
    io.err << "bravello: note: the partial record at the end of ITEM.001 (" << existing.tail
           << " bytes) is written over\n";
  }
  io.out << "Added " << n << golfers << " to " << dir << ": " << records << ".\n";
  return kOk;
}

}  // namespace bravello::tool
