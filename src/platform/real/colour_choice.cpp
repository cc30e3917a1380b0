#include "platform/real/colour_choice.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bravello {

namespace {

// Terminals that show 24-bit colour, by the first word of their TERM (terminfo's names) or of
// their XTVERSION answer. xterm draws it too, with the nearest entry of its palette where it
// is built without direct colour. tmux is left out: what it shows depends on the terminal
// around it. mlterm is known to draw the 256 colours right, its 24-bit ones not.
constexpr std::string_view kTrueColourNames[] = {"alacritty", "contour", "foot",  "ghostty",
                                                 "gnome",     "iterm2",  "kitty", "konsole",
                                                 "mintty",    "st",      "vte",   "wezterm"};
constexpr std::string_view k256Names[] = {"mlterm"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

template <std::size_t N>
bool Among(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

std::string FirstWordOfTerm(std::string_view term) { return Lower(term.substr(0, term.find('-'))); }

// TERM: "foot", "foot-extra", "st-256color", "xterm-kitty", and every "-direct" entry.
bool TermNamesTrueColour(std::string_view term) {
  if (term.ends_with("-direct")) return true;
  if (term == "xterm-kitty" || term == "xterm-ghostty") return true;
  return Among(kTrueColourNames, FirstWordOfTerm(term));
}

// XTVERSION: "XTerm(379)", "kitty(0.26.5)", "WezTerm 20230712", "tmux 3.3a".
bool VersionNamesTrueColour(std::string_view version) {
  const std::string name = Lower(version.substr(0, version.find_first_of("( ")));
  return name == "xterm" || Among(kTrueColourNames, name);
}

// The numbers of a DECRQSS answer for SGR ("0;48:2::1:2:3m"), empty fields left out.
std::vector<int> SgrNumbers(std::string_view report) {
  std::vector<int> out;
  int value = -1;
  for (char c : report) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value * 10) + (c - '0');
      if (value > 100000) return {};
    } else {
      if (value >= 0) out.push_back(value);
      value = -1;
      if (c != ';' && c != ':') break;  // the final 'm'
    }
  }
  if (value >= 0) out.push_back(value);
  return out;
}

// The colour mode the terminal took the probe's background in: 24-bit when it kept 1, 2, 3
// (with or without a colour space before them), 256 when it fell back to a palette entry.
ColourMode ModeOfProbe(std::string_view report) {
  const std::vector<int> v = SgrNumbers(report);
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    if (v[i] != 48) continue;
    if (v[i + 1] == 5) return ColourMode::k256;
    if (v[i + 1] != 2) continue;
    for (std::size_t at : {i + 2, i + 3}) {
      if (at + 3 <= v.size() && v[at] == 1 && v[at + 1] == 2 && v[at + 2] == 3)
        return ColourMode::kTrueColour;
    }
  }
  return ColourMode::k16;
}

int Rank(ColourMode m) {
  switch (m) {
    case ColourMode::kTrueColour: return 2;
    case ColourMode::k256: return 1;
    default: return 0;
  }
}

}  // namespace

bool IsLinuxConsole(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

ColourChoice ChooseColours(const ColourFacts& f) {
  if (IsLinuxConsole(f.term)) return {ColourMode::k16Bold, false};
  ColourMode mode = ColourMode::k16;
  if (f.colorterm == "truecolor" || f.colorterm == "24bit" || TermNamesTrueColour(f.term) ||
      VersionNamesTrueColour(f.version)) {
    mode = ColourMode::kTrueColour;
  } else if (f.term.find("256color") != std::string_view::npos ||
             Among(k256Names, FirstWordOfTerm(f.term))) {
    mode = ColourMode::k256;
  }
  // The terminal's own account of the probe counts over the names, where it shows more.
  const ColourMode probed = ModeOfProbe(f.sgrReport);
  if (Rank(probed) > Rank(mode)) mode = probed;
  return {mode, mode == ColourMode::k16 && f.answersPaletteQuery};
}

std::string VgaPaletteBytes() {
  std::string out;
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb c = VgaColour(pc);
    char entry[40];
    std::snprintf(entry, sizeof entry, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\",
                  AnsiFromPc(pc) + (pc >= 8 ? 8 : 0), c.r, c.g, c.b);
    out += entry;
  }
  return out;
}

}  // namespace bravello
