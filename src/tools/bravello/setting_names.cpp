/*
 * Finds settings by name or field number and converts their values between UTF-8 arguments and the
 * members of Settings. The table kNamedSettings drives it: an entry's kind picks the checks, and
 * its field number picks the member through TextOf or NumberOf. AssignSetting changes only the
 * Settings object it is given and answers with a warning text or none, while a bad value ends in
 * Refuse. The code after Refuse counts on it not returning.
 */
#include "setting_names.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "cli.h"
#include "data/settings.h"
#include "platform/cp437.h"

namespace bravello::tool {

namespace {

// Where a named setting lives in Settings (S is Settings or const Settings).
template <typename S>
auto& TextOf(int field, S& s) {
  // Only for fields of a text, rating or holes kind. Any number not listed falls to noticeText, so
  // a new text setting needs its own case here as well as its table entry.
  switch (field) {
    case 0: return s.clubName;
    case 1: return s.clubLocation;
    case 2: return s.holesPerRound;
    case 3: return s.defaultRating;
    default: return s.noticeText;
  }
}

template <typename S>
auto& NumberOf(int field, S& s) {
  // The counterpart for the letter and flag kinds; field 12 is the one meant by the default.
  switch (field) {
    case 6: return s.hotKeyLetter;
    case 10: return s.exitFlag1;
    case 11: return s.exitFlag2;
    default: return s.exitFlag3;
  }
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Changes only ASCII letters, so the result does not depend on the locale.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Letters to add, drop or change to turn `typed` into `name` (Levenshtein); with `inside`, into
// the part of `name` it comes closest to ("holes" is inside "holesperround").
std::size_t EditDistance(std::string_view typed, std::string_view name, bool inside) {
  // One row of the distance table is kept and overwritten for each typed letter. For "ab" against
  // "xab" the last row is 2 2 1 0 with `inside`, giving 0, and the whole-name distance is 1.
  std::vector<std::size_t> row(name.size() + 1);
  // Zeros let a match begin anywhere in the name at no cost; otherwise skipping j letters costs j.
  for (std::size_t j = 0; j <= name.size(); ++j) row[j] = inside ? 0 : j;
  for (std::size_t i = 1; i <= typed.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= name.size(); ++j) {
      // Saves the previous row's value before it is overwritten, as the next column needs it as
      // its diagonal.
      std::size_t above = row[j];
      row[j] =
          std::min({row[j] + 1, row[j - 1] + 1, diagonal + (typed[i - 1] == name[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  // Taking the smallest entry lets the match end anywhere, so the letters after it cost nothing
  // either.
  return inside ? *std::min_element(row.begin(), row.end()) : row[name.size()];
}

std::string Quoted(char32_t c) {
  std::string out = "\"";
  AppendUtf8(c, out);
  return out + "\"";
}

// The value as code page 437 codes, each checked against the field's storage.
std::string StorableText(const NamedSetting& setting, std::string_view value) {
  std::optional<std::u32string> chars = DecodeUtf8(value);
  if (!chars) Refuse(std::string(setting.name) + ": the value is not valid UTF-8");
  std::string codes;
  for (char32_t c : *chars) {
    std::optional<std::uint8_t> code = UnicodeToCp437(c);
    if (!code) {
      if (c < 0x20 || c == 0x7F) {
        Refuse(std::string(setting.name) + ": control characters cannot be stored");
      }
      Refuse(std::string(setting.name) + ": " + Quoted(c) +
             " is not a character of the screen (code page 437)");
    }
    // Each character is tried alone in a scratch Settings, so the refusal can name the one that
    // does not fit and the caller's settings stay untouched.
    Settings probe;
    TextOf(setting.field, probe) = std::string(1, static_cast<char>(*code));
    if (!EncodeSettingsField(setting.field, probe)) {
      // Worked out for the message only. With a field constant of 10, for instance, code 250 would
      // become 260, which is reported as beyond one byte.
      int stored = *code + kSettingsLayout[static_cast<std::size_t>(setting.field)].constant;
      Refuse(std::string(setting.name) + ": " + Quoted(c) + " cannot be stored: in this field " +
             "it would become code " + std::to_string(stored) +
             (stored > 255 ? ", beyond one byte" : ", which the file cannot hold"));
    }
    codes.push_back(static_cast<char>(*code));
  }
  return codes;
}

}  // namespace

const NamedSetting* FindSetting(std::string_view name) {
  for (const NamedSetting& s : kNamedSettings) {
    // Both sides are lowered, so the table's own capitals do not matter.
    if (Lower(s.name) == Lower(name)) return &s;
  }
  return nullptr;
}

const NamedSetting& ClosestSetting(std::string_view name) {
  const std::string typed = Lower(name);
  const NamedSetting* best = &kNamedSettings[0];
  // The largest possible values, so the first entry always replaces them.
  std::pair<std::size_t, std::size_t> bestDistance{std::string::npos, std::string::npos};
  for (const NamedSetting& s : kNamedSettings) {
    const std::string candidate = Lower(s.name);
    // Pairs compare by the first number, then the second. Between clubName and clubLocation,
    // "club" scores 0 inside both, and the whole-name distances 4 and 8 decide for clubName. On a
    // full tie the earlier table entry stays, because the test is a strict less-than.
    std::pair<std::size_t, std::size_t> d{EditDistance(typed, candidate, true),
                                          EditDistance(typed, candidate, false)};
    if (d < bestDistance) {
      best = &s;
      bestDistance = d;
    }
  }
  return *best;
}

const NamedSetting* SettingOfField(int field) {
  for (const NamedSetting& s : kNamedSettings) {
    if (s.field == field) return &s;
  }
  return nullptr;
}

std::string FieldLabel(int field) {
  std::string label = "field " + std::to_string(field);
  const NamedSetting* s = SettingOfField(field);
  return s != nullptr ? label + " (" + std::string(s->name) + ")" : label;
}

std::string ShowSetting(const NamedSetting& setting, const Settings& settings) {
  const Settings& s = settings;
  switch (setting.kind) {
    case SettingKind::kText:
    case SettingKind::kRating:
    case SettingKind::kHoles: return Cp437ToUtf8(TextOf(setting.field, s));
    case SettingKind::kLetter: {
      int code = NumberOf(setting.field, s);
      // A code outside 1 to 255 has no character to print, so the value shows as empty.
      if (code < 1 || code > 255) return "";
      return Cp437ToUtf8(std::string(1, static_cast<char>(code)));
    }
    case SettingKind::kFlag: return std::to_string(NumberOf(setting.field, s));
  }
  return "";
}

std::string AssignSetting(const NamedSetting& setting, std::string_view value, Settings& settings) {
  const std::string name(setting.name);
  switch (setting.kind) {
    case SettingKind::kText: {
      std::string& text = TextOf(setting.field, settings);
      // StorableText finishes its checks before the assignment, so a refused value leaves the old
      // text in place.
      text = StorableText(setting, value);
      // Too long for the screen is no refusal: the text is already stored and the caller only gets
      // a warning. A room of 0 means no limit is known. The size counts code page 437 characters,
      // not UTF-8 bytes.
      if (setting.room > 0 && text.size() > setting.room) {
        return name + " has " + std::to_string(text.size()) + " characters; " +
               std::string(setting.where) + " shows it only when it has at most " +
               std::to_string(setting.room);
      }
      return "";
    }
    case SettingKind::kRating:
      if (!IsDefaultRating(value)) {
        Refuse(name + ": must be a course rating of 9 or 18 holes in at most " +
               std::to_string(kDefaultRatingMax) + " characters, such as 70 or 35.5");
      }
      TextOf(setting.field, settings) = std::string(value);
      return "";
    case SettingKind::kHoles:
      if (!IsHolesPerRound(value)) Refuse(name + ": must be 9 or 18");
      TextOf(setting.field, settings) = std::string(value);
      return "";
    case SettingKind::kLetter: {
      // Anything but a single byte becomes NUL, which is no letter A to Z; this also covers an
      // empty value and a letter outside ASCII.
      char c = value.size() == 1 ? value[0] : '\0';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (!IsHotKeyLetter(c)) Refuse(name + ": must be one letter A to Z");
      NumberOf(setting.field, settings) = c;
      return HotKeyNotice(c);
    }
    case SettingKind::kFlag:
      // Only these two spellings pass, so "1" or "yes" is refused.
      if (value != "-1" && value != "0") Refuse(name + ": must be -1 (yes) or 0 (no)");
      NumberOf(setting.field, settings) = value == "-1" ? -1 : 0;
      return "";
  }
  return "";
}

std::string HotKeyNotice(int letter) {
  const std::string warning = HotKeyWarning(letter);
  if (warning.empty()) return "";
  return "hotKeyLetter " + std::string(1, static_cast<char>(letter)) + ": " + warning +
         " (new clubs get " + std::string(1, kDefaultHotKeyLetter) + ", which has no such twin)";
}

}  // namespace bravello::tool
