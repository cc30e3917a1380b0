// Golfer records from the lines of a CSV file as spreadsheets write it: columns found by their
// header names (any case, any order, the --csv layout's names), only password, lastName and
// firstName required, and every other field taking what a new golfer gets when it is missing
// or empty. A line is held to what the modules can write; every field that is not is named.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/golfer_record.h"

namespace bravello::tool {

struct CsvImportOptions {
  // A handicap that differs from what the line's scores give is stored as given, instead of
  // refusing the line.
  bool keepHandicaps = false;
  // A character outside code page 437 becomes its nearest, instead of refusing the line.
  bool transliterate = false;
  // Reals may be written with a decimal comma (a file separated by semicolons or tabs, as
  // spreadsheets write them where the comma is the decimal sign).
  bool decimalComma = false;
  // The start date of a line without one, mm-dd-yyyy.
  std::string today;
};

// Where each field of the --csv layout stands in the lines of one file.
class GolferColumns {
 public:
  // The columns of a header line. Nothing when a name is not a field's, a field is named
  // twice or a required one is missing; `problems` says each.
  static std::optional<GolferColumns> FromHeader(const std::vector<std::string>& names,
                                                 std::vector<std::string>& problems);

  // The position of the field (a GolferCsvField) in a line; nothing when there is no column.
  [[nodiscard]] std::optional<std::size_t> At(std::size_t field) const;
  // The number of columns of the header.
  [[nodiscard]] std::size_t Width() const { return unnamed_.size(); }
  // True for a column without a name (a spreadsheet's empty column), whose fields must be
  // empty.
  [[nodiscard]] bool Unnamed(std::size_t column) const { return unnamed_[column]; }

 private:
  std::vector<std::optional<std::size_t>> at_;
  std::vector<bool> unnamed_;
};

// The golfer of one line.
struct CsvGolfer {
  GolferRecord record;                // the password stored raised
  bool cardGiven = false;             // false: the import chooses the card number
  std::vector<std::string> problems;  // every field that cannot be stored; empty when it can
};

CsvGolfer GolferFromCsv(const GolferColumns& columns, const std::vector<std::string>& fields,
                        const CsvImportOptions& options);

}  // namespace bravello::tool
