// Comma-separated values: quoting a field, and reading rows with the line each starts on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bravello::tool {

// The field as written: in double quotes, with its quotes doubled, when it holds a comma, a
// double quote or a line end; else as it stands.
std::string CsvField(std::string_view text);

struct CsvRow {
  int line = 0;  // where the row starts, from 1
  std::vector<std::string> fields;
};

// A text that is not CSV: a quote that is never closed, or a character right after a closing
// quote.
struct CsvError {
  int line = 0;
  std::string reason;
};

// The rows of the text. Lines end in LF or CR LF; a quoted field may hold commas, line ends and
// doubled quotes; empty lines are no rows. Throws CsvError.
std::vector<CsvRow> ReadCsv(std::string_view text);

}  // namespace bravello::tool
