// Comma-separated values as spreadsheets write and read them: quoting a field, keeping a text
// field from being taken for a formula, and reading rows one at a time from a stream.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bravello {

// The UTF-8 byte order mark: spreadsheets take a CSV file that starts with it as UTF-8.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The field as written: in double quotes, with its quotes doubled, when it holds the
// separator, a double quote, a line end or a leading or trailing blank; else as it stands.
std::string CsvField(std::string_view text, char separator = ',');

// A text field that a spreadsheet would take for a formula (it begins with "=", "+", "-", "@",
// a tab or a carriage return, after any apostrophes) gets an apostrophe in front, which the
// spreadsheet shows as text. FromSpreadsheetText takes that apostrophe off again, so that
// every text comes back as it was written.
std::string SpreadsheetText(std::string_view text);
std::string FromSpreadsheetText(std::string_view field);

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

// Rows read one at a time, so that memory holds one row however long the file. A UTF-8 byte
// order mark at the start is skipped. Lines end in LF, CR LF or CR; a quoted field may hold
// separators, line ends and doubled quotes; a line of nothing but separators is no row.
class CsvReader {
 public:
  // `separator` 0: the first comma, semicolon or tab outside quotes on the first line becomes
  // the separator (a comma when there is none).
  explicit CsvReader(std::istream& in, char separator = 0);

  // The next row, nothing at the end of the text. Throws CsvError; a failing stream is a
  // CsvError too ("cannot be read").
  std::optional<CsvRow> Next();
  [[nodiscard]] char Separator() const { return separator_; }

 private:
  int Get();
  int Peek();
  bool IsSeparator(int c);
  // Consumes a line end at the next character, if there is one.
  bool TakeLineEnd();

  std::istream& in_;
  std::string held_;  // bytes read ahead at the start (part of a byte order mark), not yet taken
  std::size_t pending_ = 0;
  char separator_;
  int line_ = 1;
  bool started_ = false;
};

// Every row of a text (for tests and small inputs). Throws CsvError.
std::vector<CsvRow> ReadCsv(std::string_view text, char separator = ',');

}  // namespace bravello
