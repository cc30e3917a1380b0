// bravello golfers DIR [--csv]: the golfer records in file order.
// (import: import_command.cpp; --find, --removed: golfer_lookup_command.cpp; reinstate:
// reinstate_command.cpp.)
#include "club_dir.h"
#include "commands.h"
#include "data/csv.h"
#include "data/golfer_file.h"
#include "golfer_csv.h"
#include "golfer_list.h"
#include "golfer_table.h"

namespace bravello::tool {

namespace {

// Both notes go to the error stream and the listing goes on, so the table or CSV on the output
// stays the same with or without them. A missing file gets no note here.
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

// Golfer i's record number: as given, else its place.
int RecordNumber(const std::vector<int>& numbers, std::size_t i) {
  // With numbers 4 and 9, the second golfer shown is record 9; with none given it is record 2.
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
  out << GolferTableHead() << '\n';
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    out << GolferTableLine(RecordNumber(numbers, i), golfers[i]) << '\n';
  }
}

void ListCsv(const std::vector<GolferRecord>& golfers, std::ostream& out,
             const std::vector<int>& numbers) {
  // The byte order mark lets a spreadsheet take the text for UTF-8. The header is written even for
  // no golfers, so the result is still a CSV file.
  out << kUtf8ByteOrderMark << GolferCsvHeader() << "\r\n";
  for (std::size_t i = 0; i < golfers.size(); ++i) {
    out << GolferCsvLine(RecordNumber(numbers, i), golfers[i]) << "\r\n";
  }
}

int RunGolfers(const Args& args, Console& io) {
  if (args.empty()) Usage("golfers: no directory given");
  const std::string& dir = args[0];
  if (dir.starts_with("-")) Usage("golfers: no directory given before '" + dir + "'");
  // The import gets the directory apart and just the arguments after its own word, while reinstate
  // below gets the whole list, directory included.
  if (args.size() >= 2 && args[1] == "import") {
    return RunImport(dir, Args(args.begin() + 2, args.end()), io);
  }
  if (args.size() >= 2 && args[1] == "reinstate") return RunReinstate(args, io);
  // Looks through the whole list, so --csv --find TEXT gets there as well as --find TEXT --csv.
  // This has to come before the loop below, which refuses whatever is not --csv.
  for (const std::string& a : args) {
    if (a == "--find" || a == "--removed") return RunGolferLookup(args, io);
  }
  bool csv = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--csv") Usage("golfers: unknown argument '" + args[i] + "'");
    csv = true;
  }
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  EnterClubDirectory(*files, dir);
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
