// Code page 437 and UTF-8.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace bravello {
namespace {

TEST(Cp437Test, EveryCodeButZeroHasItsOwnGlyphAndTextCodesComeBack) {
  std::set<char32_t> glyphs;
  for (int code = 1; code < 256; ++code) {
    auto c = static_cast<std::uint8_t>(code);
    char32_t g = Cp437ToUnicode(c);
    // The insertion fails when an earlier code already gave this glyph, which proves the glyphs
    // distinct.
    EXPECT_TRUE(glyphs.insert(g).second) << code;
    std::string utf8;
    AppendUtf8(g, utf8);
    EXPECT_EQ(Cp437Utf8(c), utf8) << code;
    // The glyphs of the control codes are shown but never typed: those codes are keys.
    bool text = code >= 32 && code != 127;
    EXPECT_EQ(UnicodeToCp437(g), text ? std::optional<std::uint8_t>(c) : std::nullopt) << code;
  }
  // Code 0 shows as a space, the glyph of code 32, so it would break the uniqueness above and is
  // checked apart.
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437Test, KnownGlyphs) {
  const std::vector<std::pair<int, char32_t>> cases = {
      {1, U'\u263A'},   {10, U'\u25D9'},  {24, U'\u2191'},  {25, U'\u2193'},
      {65, U'A'},       {127, U'\u2302'}, {130, U'\u00E9'}, {148, U'\u00F6'},
      {164, U'\u00F1'}, {176, U'\u2591'}, {196, U'\u2500'}, {201, U'\u2554'},
      {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (auto [code, glyph] : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph) << code;
  }
  // The way back takes more characters than the way out gives: 0xE1 is 225, whose glyph in the
  // table above is U+00DF, yet beta leads to it as well.
  EXPECT_EQ(UnicodeToCp437(U'\u03B2'), 0xE1);  // beta, a look-alike of the sharp s
}

TEST(Cp437Test, ControlCharactersAndForeignOnesHaveNoCode) {
  // Some of these have a code whose glyph can be shown, such as 27 for escape, but the character
  // itself must not turn into that code.
  for (char32_t c :
       {U'\0', U'\t', U'\n', U'\r', U'\x1b', U'\x7f', U'\u20AC', U'\u00C0', U'\U0001F600'}) {
    EXPECT_FALSE(UnicodeToCp437(c)) << static_cast<std::uint32_t>(c);
  }
}

TEST(Cp437Test, Utf8OfTextCodesReadsBack) {
  std::string codes;
  for (int code = 32; code < 256; ++code) {
    if (code != 127) codes.push_back(static_cast<char>(code));
  }
  std::optional<std::u32string> chars = DecodeUtf8(Cp437ToUtf8(codes));
  ASSERT_TRUE(chars);
  // The loop indexes both strings together, so each code must have become exactly one character.
  ASSERT_EQ(chars->size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(UnicodeToCp437((*chars)[i]), static_cast<std::uint8_t>(codes[i])) << i;
  }
  EXPECT_EQ(Cp437ToUtf8("R\x94n \xc4\xff\x01"), "R\u00f6n \u2500\u00a0\u263a");
}

TEST(Cp437Test, DecodeUtf8RefusesWhatIsNotUtf8) {
  EXPECT_EQ(DecodeUtf8("a\u00e9\u2500\U0001F600"), std::u32string(U"a\u00e9\u2500\U0001F600"));
  EXPECT_EQ(DecodeUtf8(""), std::u32string());
  // In order: a lone continuation byte, two sequences cut short, two overlong forms of zero, a
  // surrogate (U+D800), a value past U+10FFFF (U+110000), a five-byte form, a lead byte without
  // its continuation, and a byte that UTF-8 never uses.
  for (const char* bad : {"\x80", "a\xc3", "\xe2\x94", "\xc0\x80", "\xe0\x80\x80", "\xed\xa0\x80",
                          "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80", "\xc3\x28", "\xff"}) {
    EXPECT_FALSE(DecodeUtf8(bad)) << bad;
  }
}

// What a message shows of a text from outside: nothing that a terminal would take for a code.
TEST(Cp437Test, ShownTextShowsControlCodesAsGlyphsAndEscapesTheRest) {
  // The zero byte needs an explicit length to get into the string. The last literal is split
  // because "31" would otherwise be read as part of the hex escape; its first two bytes are
  // U+009B, a control character that terminals may take for the start of a sequence.
  for (const auto& [text, shown] : std::vector<std::pair<std::string, std::string>>{
           {"M\u00fcller, \u0141 \U0001F600", "M\u00fcller, \u0141 \U0001F600"},
           {"\x1b[2J\x07\t\x7f", "\u2190[2J\u2022\u25cb\u2302"},
           {std::string("p\0a", 3), "p\\x00a"},
           {"\xff\xfep", "\\xFF\\xFEp"},
           {"a\xc3", "a\\xC3"},
           {"\xc2\x9b"
            "31m",
            "\\u009B31m"},
       }) {
    EXPECT_EQ(ShownText(text), shown) << text;
  }
}

}  // namespace
}  // namespace bravello
