// Code page 437 and UTF-8.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace bravello {
namespace {

TEST(Cp437Test, EveryCodeButZeroHasItsOwnGlyph) {
  std::set<char32_t> glyphs;
  for (int code = 1; code < 256; ++code) {
    char32_t g = Cp437Glyph(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(glyphs.insert(g).second) << code;
    EXPECT_EQ(Cp437Code(g), static_cast<std::uint8_t>(code)) << code;
  }
  EXPECT_EQ(Cp437Glyph(0), U' ');
  EXPECT_EQ(Cp437Code(U' '), 32);
}

TEST(Cp437Test, KnownGlyphs) {
  const std::vector<std::pair<int, char32_t>> cases = {
      {1, U'\u263A'},   {10, U'\u25D9'},  {24, U'\u2191'},  {25, U'\u2193'},
      {65, U'A'},       {127, U'\u2302'}, {130, U'\u00E9'}, {148, U'\u00F6'},
      {164, U'\u00F1'}, {176, U'\u2591'}, {196, U'\u2500'}, {201, U'\u2554'},
      {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (auto [code, glyph] : cases) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(code)), glyph) << code;
  }
}

TEST(Cp437Test, ControlCharactersAndForeignOnesHaveNoCode) {
  for (char32_t c : {U'\0', U'\t', U'\n', U'\r', U'\x1b', U'\x7f', U'\u20AC', U'\u00C0',
                     U'\U0001F600'}) {
    EXPECT_FALSE(Cp437Code(c)) << static_cast<std::uint32_t>(c);
  }
}

TEST(Cp437Test, Utf8OfEveryCodeReadsBack) {
  std::string codes;
  for (int code = 1; code < 256; ++code) codes.push_back(static_cast<char>(code));
  std::string utf8 = Cp437ToUtf8(codes);
  std::optional<std::u32string> chars = DecodeUtf8(utf8);
  ASSERT_TRUE(chars);
  ASSERT_EQ(chars->size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(Cp437Code((*chars)[i]), static_cast<std::uint8_t>(codes[i])) << i;
  }
  EXPECT_EQ(Cp437ToUtf8("R\x94n \xc4\xff"), "R\u00f6n \u2500\u00a0");
}

TEST(Cp437Test, DecodeUtf8RefusesWhatIsNotUtf8) {
  EXPECT_EQ(DecodeUtf8("a\u00e9\u2500\U0001F600"), std::u32string(U"a\u00e9\u2500\U0001F600"));
  EXPECT_EQ(DecodeUtf8(""), std::u32string());
  for (const char* bad : {"\x80", "a\xc3", "\xe2\x94", "\xc0\x80", "\xe0\x80\x80",
                          "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80",
                          "\xc3\x28", "\xff"}) {
    EXPECT_FALSE(DecodeUtf8(bad)) << bad;
  }
}

}  // namespace
}  // namespace bravello
