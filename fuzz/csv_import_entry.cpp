// The golfer CSV of bravello: the reader, the line codec, and the import command itself over
// a club directory that holds two golfers. The import adds every line's golfer or nothing;
// what it adds exports and imports again as the same record.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cli.h"
#include "commands.h"
#include "csv.h"
#include "data/golfer_file.h"
#include "data/settings.h"
#include "entries.h"
#include "golfer_csv.h"
#include "platform/posix_filesystem.h"

namespace bravello::fuzz {

namespace {

constexpr std::string_view kTarget = "csv_import";

std::string Bytes(const GolferRecord& r) {
  GolferBytes b = EncodeGolfer(r);
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// The record's line, read back, gives the record again.
void CheckLineRoundTrip(const GolferRecord& r) {
  std::string line = tool::GolferCsvLine(1, r);
  std::vector<tool::CsvRow> rows;
  try {
    rows = tool::ReadCsv(line);
  } catch (const tool::CsvError& e) {
    Broken(kTarget, "an exported line is not CSV: " + e.reason);
  }
  FUZZ_CHECK(kTarget, rows.size() == 1,
             "an exported line reads as " + std::to_string(rows.size()) + " rows");
  std::string reason;
  std::optional<GolferRecord> again = tool::GolferFromCsv(rows[0].fields, reason);
  FUZZ_CHECK(kTarget, again.has_value(), "an exported line does not import: " + reason);
  FUZZ_CHECK(kTarget, Bytes(*again) == Bytes(r), "an exported line imports as another record");
}

// Rows written back as CSV read as the same rows (a row of one empty field is an empty line).
void CheckCsvRoundTrip(const std::vector<tool::CsvRow>& rows) {
  std::string text;
  std::vector<std::vector<std::string>> kept;
  for (const tool::CsvRow& row : rows) {
    if (row.fields.size() == 1 && row.fields[0].empty()) continue;
    for (std::size_t k = 0; k < row.fields.size(); ++k)
      text += (k ? "," : "") + tool::CsvField(row.fields[k]);
    text += "\n";
    kept.push_back(row.fields);
  }
  std::vector<tool::CsvRow> again;
  try {
    again = tool::ReadCsv(text);
  } catch (const tool::CsvError& e) {
    Broken(kTarget, "written rows are not CSV: " + e.reason);
  }
  FUZZ_CHECK(kTarget, again.size() == kept.size(),
             "written rows read back as another number of rows");
  for (std::size_t i = 0; i < kept.size(); ++i) {
    FUZZ_CHECK(kTarget, again[i].fields == kept[i],
               "row " + std::to_string(i + 1) + " reads back otherwise");
  }
}

// A club directory for the whole process, and the CSV file beside it.
struct Workplace {
  std::filesystem::path root;
  std::filesystem::path club;
  std::filesystem::path csv;
  std::string golfers;  // ITEM.001 before every import

  Workplace() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bravello-fuzz-XXXXXX").string();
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
    GolferRecord bob = ace;
    StorePassword(bob, "BOB");
    golfers = Bytes(ace) + Bytes(bob);
  }
  ~Workplace() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CheckImport(std::string_view text, const std::vector<tool::CsvRow>* rows) {
  static Workplace w;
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
  FUZZ_CHECK(kTarget, after.size() == w.golfers.size() + (rows->size() - 1) * kGolferRecordSize,
             "the import added " + std::to_string(after.size()) + " bytes for " +
                 std::to_string(rows->size() - 1) + " lines");
  FUZZ_CHECK(kTarget, after.compare(0, w.golfers.size(), w.golfers) == 0,
             "the import changed a golfer");
  std::set<std::string> passwords;
  for (std::size_t at = 0; at < after.size(); at += kGolferRecordSize)
    passwords.insert(after.substr(at, 8));
  FUZZ_CHECK(kTarget, passwords.size() * kGolferRecordSize == after.size(),
             "the import added a password twice");
  for (std::size_t k = 1; k < rows->size(); ++k) {
    std::string reason;
    std::optional<GolferRecord> r = tool::GolferFromCsv((*rows)[k].fields, reason);
    FUZZ_CHECK(kTarget, r.has_value(), "the import took a line the codec refuses: " + reason);
    FUZZ_CHECK(kTarget,
               after.compare(w.golfers.size() + (k - 1) * kGolferRecordSize, kGolferRecordSize,
                             Bytes(*r)) == 0,
               "line " + std::to_string(k + 1) + " was added as another record");
  }
}

}  // namespace

void CsvImportInput(Input bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::optional<std::vector<tool::CsvRow>> rows;
  try {
    rows = tool::ReadCsv(text);
  } catch (const tool::CsvError& e) {
    FUZZ_CHECK(kTarget, e.line >= 1 && !e.reason.empty(), "a CSV error without its line or reason");
  }
  if (rows) {
    CheckCsvRoundTrip(*rows);
    for (const tool::CsvRow& row : *rows) {
      std::string reason;
      if (std::optional<GolferRecord> r = tool::GolferFromCsv(row.fields, reason)) {
        CheckLineRoundTrip(*r);
      } else {
        FUZZ_CHECK(kTarget, !reason.empty(), "a line refused without a reason");
      }
    }
  }
  CheckImport(text, rows ? &*rows : nullptr);
}

}  // namespace bravello::fuzz
