#include "paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace bravello::tool {

PaperSize SizeOf(Paper paper) {
  return paper == Paper::kLetter ? PaperSize{612, 792} : PaperSize{595.276, 841.89};
}

std::string_view PaperName(Paper paper) { return paper == Paper::kLetter ? "letter" : "A4"; }

std::optional<Paper> PaperNamed(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "a4") return Paper::kA4;
  if (lower == "letter") return Paper::kLetter;
  return std::nullopt;
}

Paper PaperOfWidth(int millimetres) { return millimetres == 216 ? Paper::kLetter : Paper::kA4; }

namespace {

// The territories whose locales give Letter, for a locale named but not installed.
constexpr std::string_view kLetterTerritories[] = {"US", "CA", "MX", "PH", "CL", "CO", "VE",
                                                   "CR", "GT", "PA", "SV", "DO", "PR", "NI"};

// The locale for the paper as the C library chooses it: LC_ALL, LC_PAPER, then LANG.
std::string_view PaperLocaleName() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

Paper PaperOfName(std::string_view name) {
  std::size_t at = name.find('_');
  if (at == std::string_view::npos) return Paper::kA4;
  std::string_view territory = name.substr(at + 1, 2);
  for (std::string_view t : kLetterTerritories) {
    if (t == territory) return Paper::kLetter;
  }
  return Paper::kA4;
}

}  // namespace

Paper PaperOfLocale() {
  locale_t locale = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == nullptr) return PaperOfName(PaperLocaleName());
  // glibc gives the width in millimetres as the pointer's value.
  const auto width =
      static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  ::freelocale(locale);
  return PaperOfWidth(width);
}

}  // namespace bravello::tool
