/*
 * Checks how a colour mode is chosen for a terminal and that the palette for the 16-colour mode
 * fits its colour codes. The first test feeds ChooseColours a table of environments and answers
 * and compares the mode and the palette flag. The second parses VgaPaletteBytes back into colours
 * and follows each PC colour through its SGR code to the palette entry it selects, so the order of
 * the codes and the order of the palette have to agree.
 */
#include "platform/real/colour_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace bravello::test {

namespace {

constexpr ColourMode kTrue = ColourMode::kTrueColour;
constexpr ColourMode k256 = ColourMode::k256;
constexpr ColourMode k16 = ColourMode::k16;

// TERM and COLORTERM as the terminals tried set them (and as ssh or sudo leave them), with
// the answers they give to the start-up queries.
TEST(ColourChoiceTest, ModeFromTheEnvironmentAndTheAnswers) {
  // Facts a row does not name keep their defaults, so a row states only what that terminal sets or
  // answers. The probe's colour is 1, 2, 3: "48:2::1:2:3" and "48:2:0:1:2:3" carry it after a
  // colour space field, "48;2;1;2;3" without one.
  const struct {
    const char* what;
    ColourFacts facts;
    ColourChoice want;
  } cases[] = {
      {"VTE terminals and Konsole", {.term = "xterm-256color", .colorterm = "truecolor"}, {kTrue}},
      {"kitty", {.term = "xterm-kitty", .colorterm = "truecolor"}, {kTrue}},
      {"kitty after ssh", {.term = "xterm-kitty"}, {kTrue}},
      {"foot after sudo", {.term = "foot"}, {kTrue}},
      {"foot's other entry", {.term = "foot-extra"}, {kTrue}},
      {"a direct-colour entry", {.term = "xterm-direct"}, {kTrue}},
      {"st", {.term = "st-256color"}, {kTrue}},
      {"mlterm", {.term = "mlterm"}, {k256}},
      {"COLORTERM 24bit", {.term = "screen", .colorterm = "24bit"}, {kTrue}},
      {"rxvt-unicode", {.term = "rxvt-unicode-256color", .colorterm = "rxvt-xpm"}, {k256}},
      {"256 colours by name", {.term = "xterm-256color"}, {k256}},
      {"tmux", {.term = "tmux-256color", .version = "tmux 3.3a"}, {k256}},
      {"xterm unanswered", {.term = "xterm"}, {k16}},
      {"vt100", {.term = "vt100"}, {k16}},
      {"the Linux console", {.term = "linux", .answersPaletteQuery = true}, {ColourMode::k16Bold}},
      // Debian's xterm: TERM=xterm without COLORTERM; these are its answers.
      {"xterm 379",
       {.term = "xterm",
        .version = "XTerm(379)",
        .sgrReport = "0;48:2::1:2:3m",
        .answersPaletteQuery = true},
       {kTrue}},
      {"xterm by name alone", {.term = "xterm", .version = "XTerm(379)"}, {kTrue}},
      {"WezTerm by name", {.term = "xterm-256color", .version = "WezTerm 20230712"}, {kTrue}},
      {"tmux by name does not count", {.term = "xterm", .version = "tmux 3.3a"}, {k16}},
      {"the probe kept (libvterm)", {.term = "xterm", .sgrReport = "48:2:1:2:3m"}, {kTrue}},
      {"the probe kept with a colour space",
       {.term = "vt220", .sgrReport = "0;48:2:0:1:2:3m"},
       {kTrue}},
      {"the probe in semicolons", {.term = "xterm", .sgrReport = "0;48;2;1;2;3m"}, {kTrue}},
      {"the probe on a palette entry", {.term = "xterm", .sgrReport = "0;48:5:16m"}, {k256}},
      {"the probe lost",
       {.term = "xterm", .sgrReport = "0m", .answersPaletteQuery = true},
       {k16, true}},
      {"another colour than the probe's", {.term = "xterm", .sgrReport = "0;48:2:9:9:9m"}, {k16}},
      {"an answer never lowers the mode",
       {.term = "xterm-kitty", .sgrReport = "0;48:5:16m"},
       {kTrue}},
      {"16 colours with a palette to set",
       {.term = "xterm", .answersPaletteQuery = true},
       {k16, true}},
      {"256 colours keep the palette",
       {.term = "xterm-256color", .answersPaletteQuery = true},
       {k256}},
  };
  for (const auto& c : cases) {
    const ColourChoice got = ChooseColours(c.facts);
    // The modes are compared as integers, so a failure prints numbers, and c.what names the row.
    EXPECT_EQ(static_cast<int>(got.mode), static_cast<int>(c.want.mode)) << c.what;
    EXPECT_EQ(got.setPalette, c.want.setPalette) << c.what;
  }
}

// Under the palette set, each PC colour drawn in the 16-colour mode shows its VGA colour.
TEST(ColourChoiceTest, PaletteGivesEveryPcColourItsVgaColour) {
  std::map<int, Rgb> palette;
  const std::string bytes = VgaPaletteBytes();
  const std::regex entry("\x1b\\]4;(\\d+);rgb:([0-9a-f]{2})/([0-9a-f]{2})/([0-9a-f]{2})\x1b\\\\");
  // The iterator skips silently over bytes that match no entry, so the lengths of the matches are
  // added up and compared with the whole string.
  std::size_t covered = 0;
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), entry), end; it != end; ++it) {
    const std::smatch& m = *it;
    auto hex = [&](int i) { return static_cast<std::uint8_t>(std::stoi(m[i].str(), nullptr, 16)); };
    palette[std::stoi(m[1].str())] = Rgb{hex(2), hex(3), hex(4)};
    covered += static_cast<std::size_t>(m.length());
  }
  EXPECT_EQ(covered, bytes.size()) << "nothing but OSC 4 entries";
  // Stops here on a missing entry, because palette[index] below would insert a new one instead of
  // failing.
  ASSERT_EQ(palette.size(), 16u);
  for (int pc = 0; pc < 16; ++pc) {
    std::string sgr;
    AppendForeground(sgr, pc, ColourMode::k16);
    const int code = std::stoi(sgr);
    // Codes 30 to 37 select entries 0 to 7, and 90 to 97 select 8 to 15. PC colour 9 is drawn with
    // 94, so entry 94 - 90 + 8 = 12 must hold its VGA colour.
    const int index = code >= 90 ? code - 90 + 8 : code - 30;
    const Rgb want = VgaColour(pc);
    const Rgb got = palette[index];
    EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << "PC colour " << pc;
    // Backgrounds are checked for the first eight colours, whose codes run from 40 to 47: PC
    // colour 1 gives 44, and 44 - 40 = 4 is also its foreground entry.
    if (pc < 8) {
      std::string bg;
      AppendBackground(bg, pc, ColourMode::k16);
      EXPECT_EQ(std::stoi(bg) - 40, index) << "background " << pc;
    }
  }
}

}  // namespace

}  // namespace bravello::test
