// bravello golfers DIR [--csv]: the golfer records in file order.
// bravello golfers DIR import FILE.csv [...]: see import_command.cpp.
#include "club_dir.h"
#include "commands.h"
#include "data/golfer_file.h"
#include "golfer_csv.h"
#include "golfer_table.h"

namespace bravello::tool {

namespace {

// Every whole record of the golfer file in file order; none when it is missing.
std::vector<GolferRecord> ReadGolfers(FileSystem& files) {
  if (!files.Exists(kGolferFileName)) return {};
  return ReadAllGolferRecords(*OpenGolferRecords(files, kGolferFileName, OpenMode::kReadOnly));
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

void List(const std::vector<GolferRecord>& golfers, std::ostream& out) {
  if (golfers.empty()) {
    out << "No golfers.\n";
    return;
  }
  out << GolferTableHead() << '\n';
  std::int64_t n = 0;
  for (const GolferRecord& g : golfers) out << GolferTableLine(++n, g) << '\n';
}

void ListCsv(const std::vector<GolferRecord>& golfers, std::ostream& out) {
  out << GolferCsvHeader() << '\n';
  int n = 0;
  for (const GolferRecord& g : golfers) out << GolferCsvLine(++n, g) << '\n';
}

}  // namespace

int RunGolfers(const Args& args, Console& io) {
  if (args.empty()) Usage("golfers: no directory given");
  const std::string& dir = args[0];
  if (dir.starts_with("-")) Usage("golfers: no directory given before '" + dir + "'");
  if (args.size() >= 2 && args[1] == "import") {
    return RunImport(dir, Args(args.begin() + 2, args.end()), io);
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
