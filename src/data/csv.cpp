/*
 * Writes single CSV fields and reads CSV rows one at a time from a stream. Next does the parsing
 * on top of Get and Peek, which serve bytes held back from the start of the input before they turn
 * to the stream. The separator is either given or settled by the first row and then kept. A
 * separate pair of functions marks and unmarks text that a spreadsheet would take for a formula.
 */
#include "data/csv.h"

#include <sstream>

namespace bravello {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool IsFormulaStart(char c) {
  return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Apostrophes, then a character that starts a formula.
bool LooksLikeFormula(std::string_view text, std::size_t apostrophes) {
  // The index of the first other character is also the number of leading apostrophes: 0 for =A1, 1
  // for '=A1.
  std::size_t n = text.find_first_not_of('\'');
  return n != std::string_view::npos && n >= apostrophes && IsFormulaStart(text[n]);
}

}  // namespace

std::string CsvField(std::string_view text, char separator) {
  // Blanks at either end are quoted as well, so that a reader which trims bare fields keeps them.
  // Quotes inside are doubled: a"b becomes "a""b".
  bool quote = text.find_first_of("\"\r\n") != std::string_view::npos ||
               text.find(separator) != std::string_view::npos ||
               (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Text that already has apostrophes before a formula character gets one more: '=A1 becomes ''=A1.
// Without that, FromSpreadsheetText would turn it into =A1. Text such as 'hello passes both
// functions unchanged.
std::string SpreadsheetText(std::string_view text) {
  if (!LooksLikeFormula(text, 0)) return std::string(text);
  return "'" + std::string(text);
}

std::string FromSpreadsheetText(std::string_view field) {
  if (!LooksLikeFormula(field, 1)) return std::string(field);
  return std::string(field.substr(1));
}

CsvReader::CsvReader(std::istream& in, char separator) : in_(in), separator_(separator) {}

int CsvReader::Get() {
  // Through unsigned char, so that a held byte of 0xFF does not come out as -1 and pass for the
  // end of the input.
  if (pending_ < held_.size()) return static_cast<unsigned char>(held_[pending_++]);
  std::streambuf* buf = in_.rdbuf();
  if (buf == nullptr) return kEnd;
  try {
    return buf->sbumpc();
  } catch (...) {
    throw CsvError{line_, "cannot be read"};
  }
}

int CsvReader::Peek() {
  if (pending_ < held_.size()) return static_cast<unsigned char>(held_[pending_]);
  std::streambuf* buf = in_.rdbuf();
  if (buf == nullptr) return kEnd;
  try {
    return buf->sgetc();
  } catch (...) {
    throw CsvError{line_, "cannot be read"};
  }
}

// Without a given separator, the first comma, semicolon or tab asked about becomes the separator
// for good: a;b,c gives the fields a and b,c. Next asks only outside quotes, so a comma within a
// quoted field settles nothing.
bool CsvReader::IsSeparator(int c) {
  if (separator_ != 0) return c == static_cast<unsigned char>(separator_);
  if (c == ',' || c == ';' || c == '\t') {
    separator_ = static_cast<char>(c);
    return true;
  }
  return false;
}

bool CsvReader::TakeLineEnd() {
  int c = Peek();
  if (c == '\n') {
    Get();
  } else if (c == '\r') {
    Get();
    // A carriage return and line feed together are one line end and count as one line.
    if (Peek() == '\n') Get();
  } else {
    return false;
  }
  ++line_;
  return true;
}

std::optional<CsvRow> CsvReader::Next() {
  if (!started_) {
    started_ = true;
    // A byte order mark: taken only whole; anything else stays to be read.
    std::streambuf* buf = in_.rdbuf();
    const int first = Peek();
    if (first == 0xFF || first == 0xFE) {
      held_.push_back(static_cast<char>(buf->sbumpc()));
      if (buf->sgetc() == (first == 0xFF ? 0xFE : 0xFF)) {
        throw CsvError{1, std::string("saved as UTF-16 (it begins with the byte order mark ") +
                              (first == 0xFF ? "FF FE" : "FE FF") +
                              ", as \"Unicode Text\" saves it): save it as CSV UTF-8"};
      }
    }
    // If the mark breaks off, the bytes taken so far stay in held_, and Get and Peek hand them out
    // as ordinary text.
    while (buf != nullptr && first == 0xEF && held_.size() < kUtf8ByteOrderMark.size() &&
           buf->sgetc() == static_cast<unsigned char>(kUtf8ByteOrderMark[held_.size()])) {
      held_.push_back(static_cast<char>(buf->sbumpc()));
    }
    if (held_ == kUtf8ByteOrderMark) held_.clear();
  }
  for (;;) {
    if (Peek() == kEnd) {
      if (separator_ == 0) separator_ = ',';
      return std::nullopt;
    }
    CsvRow row{line_, {}};
    // Tells rows from blank lines: a line with only empty unquoted fields, such as ,, is skipped,
    // while a line holding just "" is a row.
    bool anyText = false;
    for (;;) {
      std::string field;
      if (Peek() == '"') {
        // Kept for the error below, which then names the line where the quote opened and not the
        // end of the input.
        const int opened = line_;
        Get();
        for (;;) {
          int c = Get();
          if (c == kEnd) throw CsvError{opened, "a quoted field is never closed"};
          if (c == '"') {
            // A doubled quote stands for one: the second is dropped and the first goes into the
            // field. A single one closes the field.
            if (Peek() != '"') break;
            Get();
          } else if (c == '\n' || (c == '\r' && Peek() != '\n')) {
            // Line breaks inside quotes stay in the field but still count, a return and line feed
            // pair once, at its line feed.
            ++line_;
          }
          field.push_back(static_cast<char>(c));
        }
        anyText = true;
        int c = Peek();
        if (c != kEnd && c != '\n' && c != '\r' && !IsSeparator(c)) {
          throw CsvError{line_, "a character follows the closing quote of a field"};
        }
      } else {
        for (int c = Peek(); c != kEnd && c != '\n' && c != '\r' && !IsSeparator(c); c = Peek()) {
          field.push_back(static_cast<char>(Get()));
        }
        anyText = anyText || !field.empty();
      }
      row.fields.push_back(std::move(field));
      // What stopped the field is a line end, the end of the input or a separator. After a
      // separator another field always follows, so a line of a, has two fields, the second empty.
      if (int c = Peek(); c != kEnd && c != '\n' && c != '\r') {
        Get();  // the separator
        continue;
      }
      break;
    }
    TakeLineEnd();
    // A first row without a separator settles on the comma, so after a line a the line b;c is one
    // field.
    if (separator_ == 0) separator_ = ',';
    if (anyText) return row;
  }
}

// A CsvError in a later row goes to the caller, and the rows read before it are lost.
std::vector<CsvRow> ReadCsv(std::string_view text, char separator) {
  std::istringstream in{std::string(text)};
  CsvReader reader(in, separator);
  std::vector<CsvRow> rows;
  while (std::optional<CsvRow> row = reader.Next()) rows.push_back(std::move(*row));
  return rows;
}

}  // namespace bravello
