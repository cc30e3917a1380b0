// The paper a list is laid out for: A4 or US Letter, from the locale's LC_PAPER when not
// chosen.
#pragma once

#include <optional>
#include <string_view>

namespace bravello::tool {

enum class Paper { kA4, kLetter };

struct PaperSize {
  double width;  // PostScript points (1/72 inch)
  double height;
};
PaperSize SizeOf(Paper paper);
// "A4", "letter": as CSS and the --paper option name them.
std::string_view PaperName(Paper paper);
// The paper of a name given with --paper (any case); nothing for another one.
std::optional<Paper> PaperNamed(std::string_view name);
// The paper of the environment's locale (LC_ALL, LC_PAPER, LANG): Letter where its width is
// that of US Letter or Legal (216 mm), else A4.
Paper PaperOfLocale();
// The same for a paper width in millimetres, as the locale gives it.
Paper PaperOfWidth(int millimetres);

}  // namespace bravello::tool
