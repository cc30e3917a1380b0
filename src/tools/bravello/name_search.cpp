/*
 * Finds golfers by typed text, whatever its capitals and accents. The search text comes as UTF-8
 * and the names as code page 437; both are turned into Unicode characters and go through the same
 * Fold, so the results can be compared byte by byte. GolferMatches tries the names first, then the
 * card number, and stops at the first match.
 */
#include "name_search.h"

#include <optional>

#include "data/golfer_file.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// The letters U+00C0 to U+00FF without their accents, in lower case ("" keeps the character).
constexpr std::string_view kLatin1[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

void Fold(char32_t c, std::string& out) {
  if (c >= 'A' && c <= 'Z') {
    out += static_cast<char>(c - 'A' + 'a');
  } else if (c >= 0xC0 && c <= 0xFF && !kLatin1[c - 0xC0].empty()) {
    out += kLatin1[c - 0xC0];
  } else if (c == 0x192) {  // ƒ
    out += 'f';
  } else {
    // Characters outside these ranges keep their case, so a Greek capital matches only the same
    // capital.
    AppendUtf8(c, out);
  }
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// The password as typed: code page 437 codes with letters upper-cased; nothing when a
// character has no code.
std::optional<std::string> AsPassword(std::string_view text) {
  std::optional<std::u32string> chars = DecodeUtf8(text);
  if (!chars) return std::nullopt;
  std::string codes;
  for (char32_t c : *chars) {
    std::optional<std::uint8_t> code = UnicodeToCp437(c);
    if (!code) return std::nullopt;
    char ch = static_cast<char>(*code);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    codes += ch;
  }
  return codes;
}

}  // namespace

std::string FoldedUtf8(std::string_view text) {
  std::string out;
  if (std::optional<std::u32string> chars = DecodeUtf8(text)) {
    for (char32_t c : *chars) Fold(c, out);
  } else {
    // Text that is not valid UTF-8 stays unfolded, capitals included, and is only trimmed.
    out = text;
  }
  return Trimmed(out);
}

std::string FoldedCp437(std::string_view codes) {
  std::string out;
  for (char c : codes) Fold(Cp437ToUnicode(static_cast<std::uint8_t>(c)), out);
  return Trimmed(out);
}

bool GolferMatches(const GolferRecord& golfer, std::string_view text) {
  const std::string wanted = FoldedUtf8(text);
  // An empty string is found in every name, so without this a blank search would match every
  // golfer.
  if (wanted.empty()) return false;
  const std::string last = FoldedCp437(golfer.lastName.Trimmed());
  const std::string first = FoldedCp437(golfer.firstName.Trimmed());
  // Both orders are searched, so "smith jo" and "john sm" each find John Smith. The text may start
  // or end inside a word.
  if ((last + " " + first).find(wanted) != std::string::npos ||
      (first + " " + last).find(wanted) != std::string::npos) {
    return true;
  }
  // The card number must match whole: "12" finds card 12 but not 112, and "012" finds neither.
  if (wanted == std::to_string(golfer.cardNumber)) return true;
  std::optional<std::string> password = AsPassword(text);
  return password && !password->empty() && *password == LowerPassword(golfer.password);
}

}  // namespace bravello::tool
