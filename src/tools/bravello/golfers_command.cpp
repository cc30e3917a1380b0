// bravello golfers DIR [--csv]: the golfer records in file order.
// bravello golfers DIR import FILE.csv: appends the golfers of a CSV file, all or none.
// (--find, --removed: golfer_lookup_command.cpp; reinstate: reinstate_command.cpp.)
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "club_dir.h"
#include "commands.h"
#include "csv.h"
#include "data/golfer_file.h"
#include "data/journal_events.h"
#include "golfer_csv.h"
#include "golfer_list.h"
#include "journal_command.h"
#include "kit/numtext.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// At most this many refused lines are listed.
constexpr std::size_t kListedProblems = 20;

// The golfer file's bytes, nothing when it is missing.
std::string GolferFileBytes(FileSystem& files) {
  return files.Exists(kGolferFileName) ? files.ReadAll(kGolferFileName) : std::string();
}

void WarnOfShape(FileSystem& files, std::ostream& err) {
  if (!files.Exists(kGolferFileName)) return;
  std::uint64_t length = files.Open(kGolferFileName, OpenMode::kReadOnly)->Length();
  if (std::uint64_t tail = length % kGolferRecordSize; tail != 0) {
    err << "bravello: note: ITEM.001 ends in " << tail
        << " bytes of a partial record, which is not a golfer\n";
  }
  if (GolferRecordsIn(length) > kMaxGolfers) {
    err << "bravello: warning: ITEM.001 holds more than the " << kMaxGolfers
        << " golfers the modules keep; they refuse it\n";
  }
}

// Left-aligned screen codes in `width` columns, as UTF-8.
std::string Left(std::string codes, std::size_t width) {
  if (codes.size() < width) codes.resize(width, ' ');
  return Cp437ToUtf8(codes);
}
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse(path + ": cannot read it: " + std::strerror(errno));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) Refuse(path + ": cannot read it");
  return text;
}

// The CSV's golfers, every one checked against the file and the others; Refusal listing the
// lines that cannot be added.
std::vector<GolferRecord> ImportedGolfers(const std::string& path,
                                          const std::vector<GolferRecord>& existing) {
  std::vector<CsvRow> rows;
  try {
    rows = ReadCsv(ReadTextFile(path));
  } catch (const CsvError& e) {
    Refuse(path + ": line " + std::to_string(e.line) + ": " + e.reason + "; nothing was added");
  }
  if (rows.empty()) Refuse(path + ": empty, without the header line; nothing was added");
  std::string header;
  for (const std::string& f : rows[0].fields) header += (header.empty() ? "" : ",") + f;
  if (rows[0].line != 1 || header != GolferCsvHeader()) {
    Refuse(path + ": line 1 is not the header line of bravello golfers --csv; nothing was added");
  }

  std::map<std::string, std::string> owners;  // stored password -> where it is
  for (std::size_t n = 0; n < existing.size(); ++n) {
    owners.emplace(existing[n].password.Text(), "of record " + std::to_string(n + 1));
  }
  std::vector<GolferRecord> added;
  std::vector<std::string> problems;
  bool beyond = false;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::string line = "line " + std::to_string(rows[k].line) + ": ";
    std::string reason;
    std::optional<GolferRecord> golfer = GolferFromCsv(rows[k].fields, reason);
    if (!golfer) {
      problems.push_back(line + reason);
      continue;
    }
    auto [at, fresh] =
        owners.emplace(golfer->password.Text(), "on " + line.substr(0, line.size() - 2));
    if (!fresh) {
      problems.push_back(line + "the password is already the password " + at->second);
      continue;
    }
    if (!beyond && existing.size() + added.size() + 1 > static_cast<std::size_t>(kMaxGolfers)) {
      beyond = true;
      problems.push_back(line + "the golfer file would hold more than the " +
                         std::to_string(kMaxGolfers) + " golfers the system keeps (it holds " +
                         std::to_string(existing.size()) + ")");
    }
    added.push_back(*golfer);
  }
  if (!problems.empty()) {
    std::string message = path + ": nothing was added:";
    for (std::size_t i = 0; i < problems.size() && i < kListedProblems; ++i) {
      message += "\n  " + problems[i];
    }
    if (problems.size() > kListedProblems) {
      message += "\n  and " + std::to_string(problems.size() - kListedProblems) + " more";
    }
    Refuse(message);
  }
  return added;
}

int Import(const std::string& dir, const std::string& path, Console& io) {
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  HoldClubDirectory(*files, dir);
  RequireClub(*files, dir);
  RequireWholeGolferFile(*files, dir, io.err);
  std::string bytes = GolferFileBytes(*files);
  std::vector<GolferRecord> existing = ReadGolfers(*files);
  if (existing.size() > static_cast<std::size_t>(kMaxGolfers)) {
    Refuse(dir + "/ITEM.001 already holds more than the " + std::to_string(kMaxGolfers) +
           " golfers the system keeps; nothing was added");
  }
  std::vector<GolferRecord> added = ImportedGolfers(path, existing);
  if (added.empty()) {
    io.out << path << " holds no golfers; nothing was added.\n";
    return kOk;
  }
  // The whole records, then the new ones over any partial record at the end, as an add would.
  std::size_t tail = bytes.size() % kGolferRecordSize;
  bytes.resize(bytes.size() - tail);
  for (const GolferRecord& g : added) {
    GolferBytes record = EncodeGolfer(g);
    bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  files->WriteAtomically(kGolferFileName, bytes);
  std::vector<JournalEntry> lines;
  for (const GolferRecord& g : added) lines.push_back(ArrivalEntry(JournalEvent::kImport, g));
  JournalCommand(*files, std::move(lines), io);
  if (tail != 0) {
    io.err << "bravello: note: the partial record at the end of ITEM.001 (" << tail
           << " bytes) is written over\n";
  }
  io.out << "Added " << added.size() << (added.size() == 1 ? " golfer" : " golfers") << " to "
         << dir << ": records " << existing.size() + 1 << " to " << existing.size() + added.size()
         << ".\n";
  return kOk;
}

// Golfer i's record number: as given, else its place.
int RecordNumber(const std::vector<int>& numbers, std::size_t i) {
  return i < numbers.size() ? numbers[i] : static_cast<int>(i + 1);
}

}  // namespace

std::vector<GolferRecord> ReadGolfers(FileSystem& files, std::string_view name) {
  if (!files.Exists(name)) return {};
  return ReadAllGolferRecords(*OpenGolferRecords(files, name, OpenMode::kReadOnly));
}

void List(const std::vector<GolferRecord>& golfers, std::ostream& out,
          const std::vector<int>& numbers) {
  if (golfers.empty()) {
    out << "No golfers.\n";
    return;
  }
  out << Right("No.", 6) << ' ' << Left("Password", 8) << ' ' << Left("Last name", 18) << ' '
      << Left("First name", 12) << ' ' << Left("Started", 10) << ' ' << Right("Card", 6) << ' '
      << "Mark" << ' ' << "Scores" << ' ' << "Handicap" << '\n';
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    const GolferRecord& g = golfers[i];
    out << Right(std::to_string(RecordNumber(numbers, i)), 6) << ' '
        << Left(LowerPassword(g.password), 8) << ' ' << Left(g.lastName.Text(), 18) << ' '
        << Left(g.firstName.Text(), 12) << ' ' << Left(g.startDate.Text(), 10) << ' '
        << Right(std::to_string(g.cardNumber), 6) << ' ' << "  "
        << Left(std::string(1, g.deleteMark), 2) << ' ' << Right(std::to_string(g.totalScores), 6)
        << ' ' << Right(FormatMask("##.#", g.handicap), 8) << '\n';
  }
}

void ListCsv(const std::vector<GolferRecord>& golfers, std::ostream& out,
             const std::vector<int>& numbers) {
  out << GolferCsvHeader() << '\n';
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    out << GolferCsvLine(RecordNumber(numbers, i), golfers[i]) << '\n';
  }
}

int RunGolfers(const Args& args, Console& io) {
  if (args.empty()) Usage("golfers: no directory given");
  const std::string& dir = args[0];
  if (dir.starts_with("-")) Usage("golfers: no directory given before '" + dir + "'");
  if (args.size() >= 2 && args[1] == "import") {
    if (args.size() != 3) Usage("golfers: import takes one CSV file");
    return Import(dir, args[2], io);
  }
  if (args.size() >= 2 && args[1] == "reinstate") return RunReinstate(args, io);
  for (const std::string& a : args) {
    if (a == "--find" || a == "--removed") return RunGolferLookup(args, io);
  }
  bool csv = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--csv") Usage("golfers: unknown argument '" + args[i] + "'");
    csv = true;
  }
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  RequireWholeGolferFile(*files, dir, io.err);
  WarnOfShape(*files, io.err);
  std::vector<GolferRecord> golfers = ReadGolfers(*files);
  if (csv) {
    ListCsv(golfers, io.out);
  } else {
    List(golfers, io.out);
  }
  return kOk;
}

}  // namespace bravello::tool
