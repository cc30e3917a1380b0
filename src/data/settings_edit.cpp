/*
 * Supplies default settings, checks what a user may enter, and carries settings from the file
 * through an edit and back. ReadStoredSettings keeps the raw values beside the decoded ones and
 * notes which fields decoded. StoredValuesFor compares the edited settings with those read, and
 * reuses the raw value of each decoded field that did not change. The exit program is not stored
 * by name but expressed through three flags, which ExitProgram reads and SetExitProgram sets.
 */
#include "data/settings_edit.h"

#include <algorithm>
#include <charconv>

#include "data/club_files.h"
#include "data/course_list.h"
#include "data/program_names.h"
#include "platform/errors.h"
#include "platform/filesystem.h"

namespace bravello {

// Each default must be storable, the one-character ones not empty: ReadStoredSettings encodes them
// and uses the result without testing it.
Settings DefaultSettings() {
  Settings s;
  s.clubName = "The Bravello";
  s.clubLocation = "Dunholt, South Carolina";
  s.holesPerRound = "18";
  s.defaultRating = "70";
  s.field4 = "N";
  s.field5 = "N";
  s.hotKeyLetter = kDefaultHotKeyLetter;
  s.field8 = "N";
  s.noticeText = "Welcome to the club";
  return s;
}

bool IsHotKeyLetter(int letter) { return letter >= 'A' && letter <= 'Z'; }

std::string_view HotKeyTwin(int letter) {
  switch (letter) {
    case 'H': return "Alt+Backspace";
    case 'I': return "Alt+Tab";
    case 'J': return "Ctrl+Alt+Enter";
    case 'M': return "Alt+Enter";
    default: return "";
  }
}

std::string HotKeyWarning(int letter) {
  const std::string_view twin = HotKeyTwin(letter);
  if (twin.empty()) return "";
  return std::string(twin) + " sends Ctrl+Alt+" + std::string(1, static_cast<char>(letter)) +
         " in many terminals: a hot key by mistake";
}

bool IsHolesPerRound(std::string_view holes) { return holes == "9" || holes == "18"; }

// The character count comes first because from_chars would also accept a minus sign or "inf".
// "72.5", "72." and ".5" pass; "." and "7.2.5" do not.
std::optional<float> ParseRatingText(std::string_view text) {
  int digits = 0;
  int points = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  float value = 0;
  auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // Also refuses a run of digits too large for a float.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsDefaultRating(std::string_view text) {
  if (text.empty() || text.size() > kDefaultRatingMax) return false;
  std::optional<float> value = ParseRatingText(text);
  return value && IsPlayableRating(*value);
}

bool IsPrintableText(std::string_view text) {
  // Codes above 126 fail whether char is signed or not, and an empty text passes.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

// The order decides when several flags are set: with exitFlag1 and exitFlag3 both -1 the result is
// kQuoran.
std::string_view ExitProgram(const Settings& s) {
  if (IsYes(s.exitFlag1) || IsYes(s.exitFlag2)) return program::kQuoran;
  if (IsYes(s.exitFlag3)) return program::kDomvar;
  return program::kSivrel;
}

void SetExitProgram(Settings& s, std::string_view name) {
  // Leaves the flags as they stand when they already give this program, for instance through
  // exitFlag2 alone, so their stored values do not change.
  if (ExitProgram(s) == name) return;
  auto no = [](std::int16_t& flag) {
    // Resets a yes to 0 but keeps other values, which count as no already.
    if (IsYes(flag)) flag = 0;
  };
  if (name == program::kQuoran) {
    // Enough by itself, as ExitProgram tests exitFlag1 before exitFlag3.
    s.exitFlag1 = -1;
  } else if (name == program::kDomvar) {
    no(s.exitFlag1);
    no(s.exitFlag2);
    s.exitFlag3 = -1;
  } else if (name == program::kSivrel) {
    no(s.exitFlag1);
    no(s.exitFlag2);
    no(s.exitFlag3);
  }
}

StoredSettings ReadStoredSettings(FileSystem& files) {
  StoredSettings read;
  const Settings defaults = DefaultSettings();
  read.settings = defaults;
  if (!files.Exists(kSettingsFileName)) return read;
  try {
    read.raw = ReadSettingsValues(files.ReadAll(kSettingsFileName));
  } catch (const RunTimeError& e) {
    // Bad content becomes kUnreadable with the defaults; other errors, such as a failed read, go
    // on to the caller.
    if (e.number != err::kInputPastEnd) throw;
    read.source = StoredSettings::Source::kUnreadable;
    return read;
  }
  read.source = StoredSettings::Source::kFile;
  // Decodes field by field, not with DecodeSettings, so that one bad value does not cost the
  // fields after it.
  for (int field = 0; field < kSettingsFields; ++field) {
    auto f = static_cast<std::size_t>(field);
    try {
      DecodeSettingsField(field, read.raw[f], read.settings);
      read.decoded[f] = true;
    } catch (const RunTimeError& e) {
      if (e.number != err::kInputPastEnd) throw;
      // Back to the default, which always decodes.
      DecodeSettingsField(field, *EncodeSettingsField(field, defaults), read.settings);
    }
  }
  return read;
}

std::optional<RawSettings> StoredValuesFor(const StoredSettings& read, const Settings& edited,
                                           int* badField) {
  RawSettings out;
  for (int field = 0; field < kSettingsFields; ++field) {
    auto f = static_cast<std::size_t>(field);
    std::optional<std::string> now = EncodeSettingsField(field, edited);
    // Two settings that cannot be stored also compare equal here. A quoted blank in field 10
    // decodes to -45, which has no stored form, yet it is written back as it was if not edited.
    if (read.decoded[f] && now == EncodeSettingsField(field, read.settings)) {
      out[f] = read.raw[f];
      continue;
    }
    // Tested after the comparison, so a setting is refused just when it was edited or had not
    // decoded.
    if (!now) {
      if (badField != nullptr) *badField = field;
      return std::nullopt;
    }
    out[f] = std::move(*now);
  }
  return out;
}

}  // namespace bravello
