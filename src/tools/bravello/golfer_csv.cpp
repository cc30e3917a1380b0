#include "golfer_csv.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "csv.h"
#include "data/golfer_file.h"
#include "kit/numtext.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// A field that cannot be stored: its reason.
struct Bad {
  std::string reason;
};

// Screen codes from their glyphs: every code but 0 (shown as a blank) has its own, also the
// control codes 1 to 31 and 127, which the keyboard does not type.
std::string CodesOf(const std::string& name, std::string_view utf8) {
  std::optional<std::u32string> chars = DecodeUtf8(utf8);
  if (!chars) throw Bad{name + " is not valid UTF-8"};
  std::string codes;
  for (char32_t c : *chars) {
    std::optional<std::uint8_t> code = UnicodeToCp437(c);
    for (int k = 1; !code && k < 128; k = k == 31 ? 127 : k + 1) {
      if (Cp437ToUnicode(static_cast<std::uint8_t>(k)) == c) code = static_cast<std::uint8_t>(k);
    }
    if (!code) {
      std::string shown;
      AppendUtf8(c, shown);
      throw Bad{name + " holds \"" + shown + "\", not a character of the screen (code page 437)"};
    }
    codes.push_back(static_cast<char>(*code));
  }
  return codes;
}

template <std::size_t N>
void PutText(const std::string& name, const std::string& value, FixedText<N>& field) {
  std::string codes = CodesOf(name, value);
  if (codes.size() > N) {
    throw Bad{name + " has " + std::to_string(codes.size()) + " characters, more than " +
              std::to_string(N)};
  }
  field.Set(codes);
}

char Mark(const std::string& name, const std::string& value) {
  std::string codes = CodesOf(name, value);
  if (codes.size() > 1) throw Bad{name + " is more than one character"};
  return codes.empty() ? ' ' : codes[0];
}

std::int16_t Int16(const std::string& name, const std::string& value) {
  long n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || ec == std::errc::invalid_argument || end != value.data() + value.size()) {
    throw Bad{name + " \"" + value + "\" is not a whole number"};
  }
  if (ec == std::errc::result_out_of_range || n < std::numeric_limits<std::int16_t>::min() ||
      n > std::numeric_limits<std::int16_t>::max()) {
    throw Bad{name + " " + value + " is outside -32768 to 32767"};
  }
  return static_cast<std::int16_t>(n);
}

float Real(const std::string& name, const std::string& value) {
  float f = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), f);
  if (value.empty() || ec == std::errc::invalid_argument || end != value.data() + value.size() ||
      !std::isfinite(f)) {
    throw Bad{name + " \"" + value + "\" is not a number"};
  }
  if (ec == std::errc::result_out_of_range) throw Bad{name + " " + value + " is out of range"};
  return f;
}

std::string Text(const std::string& codes) {
  std::size_t n = codes.find_last_not_of(' ');
  return CsvField(Cp437ToUtf8(n == std::string::npos ? "" : codes.substr(0, n + 1)));
}

std::vector<std::string> Names() {
  std::vector<std::string> names = {"recordNumber", "password",   "lastName",  "firstName",
                                    "startDate",    "cardNumber", "addMark",   "deleteMark",
                                    "totalScores",  "handicap",   "lastScore", "lastRating"};
  for (int i = 1; i <= kScoreSlots; ++i) {
    names.push_back("score" + std::to_string(i));
    names.push_back("rating" + std::to_string(i));
  }
  return names;
}

}  // namespace

std::string GolferCsvHeader() {
  std::string line;
  for (const std::string& name : Names()) line += (line.empty() ? "" : ",") + name;
  return line;
}

std::string GolferCsvLine(int recordNumber, const GolferRecord& r) {
  std::string line = std::to_string(recordNumber);
  auto add = [&](const std::string& field) { line += "," + field; };
  add(CsvField(Cp437ToUtf8(LowerPassword(r.password))));
  add(Text(r.lastName.Text()));
  add(Text(r.firstName.Text()));
  add(Text(r.startDate.Text()));
  add(std::to_string(r.cardNumber));
  add(Text(std::string(1, r.addMark)));
  add(Text(std::string(1, r.deleteMark)));
  add(std::to_string(r.totalScores));
  add(ShortestReal(r.handicap));
  add(std::to_string(r.lastScore));
  add(ShortestReal(r.lastRating));
  for (int i = 1; i <= kScoreSlots; ++i) {
    add(std::to_string(r.scores[static_cast<std::size_t>(i)]));
    add(ShortestReal(r.ratings[static_cast<std::size_t>(i)]));
  }
  return line;
}

std::optional<GolferRecord> GolferFromCsv(const std::vector<std::string>& fields,
                                          std::string& reason) {
  if (fields.size() != kGolferCsvFields) {
    reason =
        "has " + std::to_string(fields.size()) + " fields, not " + std::to_string(kGolferCsvFields);
    return std::nullopt;
  }
  static const std::vector<std::string> names = Names();
  auto at = [&](std::size_t k) -> const std::string& { return fields[k]; };
  try {
    GolferRecord r;
    std::string password = CodesOf("password", at(1));
    if (!CanStorePassword(password)) {
      bool lower = password.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
      throw Bad{password.empty()                   ? "the password is empty"
                : password.size() > kPasswordWidth ? "the password has more than 8 characters"
                : lower ? "the password holds a lower-case letter (passwords are typed in capitals)"
                        : "the password holds a character that cannot be stored"};
    }
    StorePassword(r, password);
    PutText(names[2], at(2), r.lastName);
    PutText(names[3], at(3), r.firstName);
    PutText(names[4], at(4), r.startDate);
    r.cardNumber = Int16(names[5], at(5));
    r.addMark = Mark(names[6], at(6));
    r.deleteMark = Mark(names[7], at(7));
    r.totalScores = Int16(names[8], at(8));
    if (r.totalScores < 0 || r.totalScores > kScoreSlots) {
      throw Bad{"totalScores " + at(8) + " is outside 0 to " + std::to_string(kScoreSlots)};
    }
    r.handicap = Real(names[9], at(9));
    r.lastScore = Int16(names[10], at(10));
    r.lastRating = Real(names[11], at(11));
    for (std::size_t i = 1; i <= kScoreSlots; ++i) {
      r.scores[i] = Int16(names[10 + 2 * i], at(10 + 2 * i));
      r.ratings[i] = Real(names[11 + 2 * i], at(11 + 2 * i));
    }
    return r;
  } catch (const Bad& bad) {
    reason = bad.reason;
    return std::nullopt;
  }
}

}  // namespace bravello::tool
