/*
 * Quotes single fields for writing and splits a whole text into rows for reading. The reader makes
 * one pass, its helpers sharing the position and the line count, and throws at the first fault, so
 * a caller gets all rows or none.
 */
#include "csv.h"

namespace bravello::tool {

std::string CsvField(std::string_view text) {
  // The text say "hi" becomes "say ""hi""" with the outer quotes added.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::vector<CsvRow> ReadCsv(std::string_view text) {
  std::vector<CsvRow> rows;
  std::size_t i = 0;
  int line = 1;
  auto atLineEnd = [&](std::size_t k) {
    // A carriage return without a line feed after it is ordinary data in a field.
    return k < text.size() &&
           (text[k] == '\n' || (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n'));
  };
  auto skipLineEnd = [&] {
    i += text[i] == '\r' ? 2 : 1;
    ++line;
  };
  while (i < text.size()) {
    if (atLineEnd(i)) {  // an empty line
      skipLineEnd();
      continue;
    }
    CsvRow row{line, {}};
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        // Kept because line moves on inside the field, while the error should name where the quote
        // opened.
        int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) throw CsvError{opened, "a quoted field is never closed"};
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && !atLineEnd(i)) {
          throw CsvError{line, "a character follows the closing quote of a field"};
        }
      } else {
        while (i < text.size() && text[i] != ',' && !atLineEnd(i)) field += text[i++];
      }
      row.fields.push_back(std::move(field));
      // A comma always promises another field, so "a," gives two, the second empty.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    rows.push_back(std::move(row));
    if (i < text.size()) skipLineEnd();
  }
  return rows;
}

}  // namespace bravello::tool
