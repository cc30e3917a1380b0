// The golfer CSV of bravello: the reader, the line codec, and the import command itself over
// a club directory that holds two golfers. The import adds every line's golfer or nothing;
// what it adds exports and imports again as the same record.
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli.h"
#include "commands.h"
#include "data/csv.h"
#include "data/golfer_file.h"
#include "data/settings.h"
#include "entries.h"
#include "golfer_csv.h"
#include "golfer_csv_import.h"
#include "platform/posix_filesystem.h"

namespace bravello::fuzz {

namespace {

constexpr std::string_view kTarget = "csv_import";

// Records are compared by their encoded bytes, so two count as the same when ITEM.001 would store
// them alike.
std::string Bytes(const GolferRecord& r) {
  GolferBytes b = EncodeGolfer(r);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// The day is fixed, so a line that leaves its start date to the codec decodes alike on every run.
tool::CsvImportOptions Options() {
  tool::CsvImportOptions options;
  options.today = "01-01-2024";
  return options;
}

// The columns of the --csv layout.
const tool::GolferColumns& FullColumns() {
  // Built on the first call and kept, since the layout is the same for every record; its own names
  // must pass as a header, as the result is dereferenced at once.
  static const tool::GolferColumns columns = [] {
    std::vector<std::string> problems;
    return *tool::GolferColumns::FromHeader(tool::GolferCsvNames(), problems);
  }();
  return columns;
}

// A record the import made, exported and imported again, gives the same record.
void CheckLineRoundTrip(const GolferRecord& r) {
  std::string line = tool::GolferCsvLine(1, r);
  std::vector<CsvRow> rows;
  try {
    rows = ReadCsv(line);
  } catch (const CsvError& e) {
    Broken(kTarget, "an exported line is not CSV: " + e.reason);
  }
  // A field may hold a line break or a separator; the line must still read as one row. The line
  // has no header, so rows[0] is the record itself.
  FUZZ_CHECK(kTarget, rows.size() == 1,
             "an exported line reads as " + std::to_string(rows.size()) + " rows");
  tool::CsvGolfer again = tool::GolferFromCsv(FullColumns(), rows[0].fields, Options());
  std::string reasons;
  for (const std::string& p : again.problems) reasons += p + "; ";
  FUZZ_CHECK(kTarget, again.problems.empty(), "an exported line does not import: " + reasons);
  FUZZ_CHECK(kTarget, Bytes(again.record) == Bytes(r),
             "an exported line imports as another record");
}

// Rows written back with their separator read as the same rows.
void CheckCsvRoundTrip(const std::vector<CsvRow>& rows, char separator) {
  std::string text;
  std::vector<std::vector<std::string>> kept;
  for (const CsvRow& row : rows) {
    for (std::size_t k = 0; k < row.fields.size(); ++k)
      text += (k ? std::string(1, separator) : "") + CsvField(row.fields[k], separator);
    text += "\n";
    kept.push_back(row.fields);
  }
  std::vector<CsvRow> again;
  try {
    again = ReadCsv(text, separator);
  } catch (const CsvError& e) {
    Broken(kTarget, "written rows are not CSV: " + e.reason);
  }
  // A row of empty fields only is written as nothing but separators, which is no row.
  std::erase_if(kept, [](const std::vector<std::string>& f) {
    // all_of is also true for a row without fields, so that one is dropped too.
    return std::all_of(f.begin(), f.end(), [](const std::string& x) { return x.empty(); });
  });
  // The counts are compared first, which keeps again[i] within range in the loop below.
  FUZZ_CHECK(kTarget, again.size() == kept.size(),
             "written rows read back as another number of rows");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    FUZZ_CHECK(kTarget, again[i].fields == kept[i],
               "row " + std::to_string(i + 1) + " reads back otherwise");
  }
}

// A club directory for the whole process, and the CSV file beside it.
struct Workplace {
  // CheckImport keeps one of these in a static, so the directory is made on the first input and
  // serves all later ones.
  std::filesystem::path root;
  std::filesystem::path club;
  std::filesystem::path csv;
  std::string golfers;  // ITEM.001 before every import

  Workplace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bravello-fuzz-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    root = ::mkdtemp(pattern.data());
    club = root / "club";
    csv = root / "golfers.csv";
    std::filesystem::create_directory(club);
    PosixFileSystem files(club.string());
    Settings s;
    s.holesPerRound = "18";
    s.defaultRating = "70";
    s.field4 = s.field5 = s.field8 = "N";
    s.hotKeyLetter = 'M';
    WriteSettingsFile(files, *EncodeSettings(s));
    GolferRecord ace;
    StorePassword(ace, "ACE");
    ace.lastName.Set("PALMER");
    // The copy differs from the first golfer only by its password; the count of distinct passwords
    // in CheckImport relies on the two differing.
    GolferRecord bob = ace;
    StorePassword(bob, "BOB");
    golfers = Bytes(ace) + Bytes(bob);
  }
  // The error_code form keeps a failed removal from throwing out of the destructor. A broken
  // property aborts, which skips this and leaves the directory with the CSV that caused it.
  ~Workplace() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// Truncation keeps the tail of a longer earlier input out of this one, and the temporary stream
// closes at the end of the statement, before the import opens the file.
void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the real command and compares ITEM.001 with what the codec makes of the same rows. A null
// rows means the text is not CSV, and then only a refusal is right.
void CheckImport(std::string_view text, const std::vector<CsvRow>* rows, char separator) {
  static Workplace w;
  // An earlier input may have added golfers, so each run starts again from the same two.
  Write(w.club / "ITEM.001", w.golfers);
  Write(w.csv, text);
  std::istringstream in;
  std::ostringstream out, err;
  tool::Console io{in, out, err};
  int status = tool::RunBravello({"golfers", w.club.string(), "import", w.csv.string()}, io);
  std::string after = Read(w.club / "ITEM.001");
  FUZZ_CHECK(kTarget, status == tool::kOk || status == tool::kRefused,
             "import ended with status " + std::to_string(status) + ": " + err.str());
  if (status != tool::kOk) {
    FUZZ_CHECK(kTarget, after == w.golfers, "a refused import changed ITEM.001");
    return;
  }
  // Every line after the header is one golfer, in order, after the two already there.
  FUZZ_CHECK(kTarget, rows != nullptr && !rows->empty(), "an import of text that is not CSV");
  // A header and three lines must leave 2 + 3 = 5 records. The check above has ruled out empty
  // rows, so size() - 1 cannot wrap.
  FUZZ_CHECK(kTarget, after.size() == w.golfers.size() + (rows->size() - 1) * kGolferRecordSize,
             "the import added " + std::to_string(after.size()) + " bytes for " +
                 std::to_string(rows->size() - 1) + " lines");
  FUZZ_CHECK(kTarget, after.compare(0, w.golfers.size(), w.golfers) == 0,
             "the import changed a golfer");
  // The first 8 bytes of each record are its password. Five records with four distinct passwords
  // give four record sizes, not the five of the file, so a repeat shows, also one of the two
  // golfers already there.
  std::set<std::string> passwords;
  std::set<int> cards;
  for (std::size_t at = 0; at < after.size(); at += kGolferRecordSize)
    passwords.insert(after.substr(at, 8));
  FUZZ_CHECK(kTarget, passwords.size() * kGolferRecordSize == after.size(),
             "the import added a password twice");
  std::vector<std::string> problems;
  std::optional<tool::GolferColumns> columns =
      tool::GolferColumns::FromHeader((*rows)[0].fields, problems);
  FUZZ_CHECK(kTarget, columns.has_value(), "the import took a header the codec refuses");
  tool::CsvImportOptions options = Options();
  // A file with another separator than the comma writes its decimals with a comma; this has to
  // agree with the import's reading, or the records below would differ.
  options.decimalComma = separator != ',';
  for (std::size_t k = 1; k < rows->size(); ++k) {
    tool::CsvGolfer g = tool::GolferFromCsv(*columns, (*rows)[k].fields, options);
    FUZZ_CHECK(kTarget, g.problems.empty(), "the import took a line the codec refuses");
    // Row 0 is the header, so row 1 lies right after the two old golfers, at record index 2, and
    // row 2 at index 3.
    const std::size_t at = w.golfers.size() + (k - 1) * kGolferRecordSize;
    GolferRecord added = DecodeGolfer(std::span<const std::uint8_t, kGolferRecordSize>(
        reinterpret_cast<const std::uint8_t*>(after.data()) + at, kGolferRecordSize));
    // insert gives false for a number already in the set. Only added records enter it, not the two
    // golfers from before.
    FUZZ_CHECK(kTarget, added.cardNumber >= 1 && cards.insert(added.cardNumber).second,
               "the import gave a card number twice, or one below 1");
    // A card number the line leaves out is the import's choice, so it is taken over; one the line
    // gives stays and is compared.
    if (!g.cardGiven) g.record.cardNumber = added.cardNumber;
    // Options has a fixed day, so the added record's date is taken over, and start dates never
    // decide the comparison below.
    if (added.startDate != g.record.startDate) g.record.startDate = added.startDate;  // today
    FUZZ_CHECK(kTarget, Bytes(added) == Bytes(g.record),
               "line " + std::to_string(k + 1) + " was added as another record");
  }
}

}  // namespace

// Reads the text once here for its rows and separator, then checks in widening steps: the rows,
// each record the codec accepts, and the whole import.
void CsvImportInput(Input bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::optional<std::vector<CsvRow>> rows;
  char separator = ',';
  try {
    std::istringstream in{std::string(text)};
    CsvReader reader(in);
    // Rows gather here and move to the outer variable only after the last one, so an error halfway
    // leaves no partial list that would pass for a readable file.
    std::vector<CsvRow> all;
    while (std::optional<CsvRow> row = reader.Next()) all.push_back(std::move(*row));
    separator = reader.Separator();
    rows = std::move(all);
  } catch (const CsvError& e) {
    FUZZ_CHECK(kTarget, e.line >= 1 && !e.reason.empty(), "a CSV error without its line or reason");
  }
  if (rows) {
    CheckCsvRoundTrip(*rows, separator);
    std::vector<std::string> problems;
    std::optional<tool::GolferColumns> columns =
        rows->empty() ? std::nullopt : tool::GolferColumns::FromHeader((*rows)[0].fields, problems);
    FUZZ_CHECK(kTarget, columns.has_value() || rows->empty() || !problems.empty(),
               "a header refused without a reason");
    // Without accepted columns the loop does not run, and a line with problems is skipped: only
    // records the codec takes must survive export.
    for (std::size_t k = 1; columns && k < rows->size(); ++k) {
      tool::CsvGolfer g = tool::GolferFromCsv(*columns, (*rows)[k].fields, Options());
      if (!g.cardGiven) g.record.cardNumber = 1;  // as the import gives one
      if (g.problems.empty()) CheckLineRoundTrip(g.record);
    }
  }
  // Text that is not CSV goes to the import too, to see that it is refused and ITEM.001 stays as
  // it was.
  CheckImport(text, rows ? &*rows : nullptr, separator);
}

}  // namespace bravello::fuzz
