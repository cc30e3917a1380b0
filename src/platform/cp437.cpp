/*
 * Translates between code page 437 codes, Unicode code points and UTF-8. Lookup is the single
 * source of glyphs: it joins two constant tables with the ASCII range, and Tables derives from it,
 * on first use, the UTF-8 form of each code and a sorted list for the way back. DecodeUtf8 and
 * AppendUtf8 work on UTF-8 alone and need no table, while ShownText uses both the decoder and the
 * glyphs.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

namespace bravello {

namespace {

// Indexed by the code itself. These glyphs are not entered in the reverse table, so U+263A has no
// way back although code 1 shows it.
constexpr std::array<char16_t, 32> kLow = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

// Indexed by the code minus 128: 0x80 is the first entry, U+00C7, and 0xFF the last, U+00A0. The
// position is the code, so moving an entry changes both directions of the translation.
constexpr std::array<char16_t, 128> kHigh = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0'};

// 127 must be tested before the ASCII range, which would otherwise return it as a control
// character instead of its glyph.
char32_t Lookup(std::uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return U'\u2302';
  if (code < 128) return code;
  return kHigh[code - 128];
}

struct Tables {
  std::array<std::string, 256> utf8;
  // (code point, code) for codes 128-255, sorted by code point.
  std::array<std::pair<char32_t, std::uint8_t>, 128> reverse{};

  Tables() {
    for (int c = 0; c < 256; ++c)
      AppendUtf8(Lookup(static_cast<std::uint8_t>(c)), utf8[static_cast<std::size_t>(c)]);
    for (int c = 128; c < 256; ++c) {
      reverse[static_cast<std::size_t>(c - 128)] = {Lookup(static_cast<std::uint8_t>(c)),
                                                    static_cast<std::uint8_t>(c)};
    }
    // Pairs compare by code point first, which is the order the binary search in UnicodeToCp437
    // depends on.
    std::sort(reverse.begin(), reverse.end());
  }
};

const Tables& GetTables() {
  // Built once, at the first call, and never changed afterwards, so the views that Cp437Utf8 hands
  // out stay valid after it returns.
  static const Tables tables;
  return tables;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return Lookup(code); }

std::string_view Cp437Utf8(std::uint8_t code) { return GetTables().utf8[code]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<std::uint8_t>(cp);
  if (cp < 0x80) return std::nullopt;
  const auto& rev = GetTables().reverse;
  // With 0, the smallest code, as second half, the search cannot step past a pair whose code point
  // is cp. For U+00E9 it stops at the pair with code 0x82.
  auto it = std::lower_bound(rev.begin(), rev.end(), std::pair<char32_t, std::uint8_t>{cp, 0});
  if (it != rev.end() && it->first == cp) return it->second;
  // Look-alikes that keyboards produce for characters of the code page.
  switch (cp) {
    case U'\u03B2': return 0xE1;  // beta, shown as sharp s
    case U'\u2126': return 0xEA;  // ohm sign
    case U'\u2205': return 0xED;  // empty set
    case U'\u220A': return 0xEE;  // small element of
    case U'\u2211': return 0xE4;  // n-ary sum
    default: return std::nullopt;
  }
}

std::string Cp437ToUtf8(std::string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (char c : codes) out += Cp437Utf8(static_cast<std::uint8_t>(c));
  return out;
}

std::string ShownText(std::string_view text) {
  auto escaped = [](const char* form, unsigned value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, form, value);
    return std::string(buf);
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    // Only a guess from the lead byte: a stray continuation byte such as 0x85 gets 2 here, and
    // DecodeUtf8 then refuses it. At the end of the text substr returns fewer bytes, which are
    // refused as well.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::optional<std::u32string> one = DecodeUtf8(text.substr(i, length));
    if (!one || one->size() != 1) {
      // Only the lead byte is escaped and skipped, so decoding resumes at the very next byte: C3
      // followed by 'A' gives \xC3 and then a normal A.
      out += escaped("\\x%02X", lead);
      ++i;
      continue;
    }
    const char32_t c = one->front();
    if (c == 0) {
      out += "\\x00";
    } else if (c < 0x20 || c == 0x7F) {
      out += Cp437Utf8(static_cast<std::uint8_t>(c));
    } else if (c >= 0x80 && c < 0xA0) {
      out += escaped("\\u%04X", static_cast<unsigned>(c));
    } else {
      out += text.substr(i, length);
    }
    i += length;
  }
  return out;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; a lower result is an overlong form, as C0 80
    // would be for 0.
    char32_t least = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    if (i + extra >= text.size()) return std::nullopt;
    for (std::size_t k = 1; k <= extra; ++k) {
      unsigned char next = byte(i + k);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// The lead byte carries the length mark and the top bits, each later byte six more: U+00E9 becomes
// C3 A9. The value is not checked here as DecodeUtf8 checks it.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace bravello
