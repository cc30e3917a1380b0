// The settings that bravello shows and changes by name, and their text forms on the command
// line (UTF-8, the characters of code page 437).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/settings_edit.h"
#include "data/settings_types.h"

namespace bravello::tool {

enum class SettingKind {
  kText,    // any text the field can store
  kRating,  // a default course rating: "70", "35.5"
  kHoles,   // "9" or "18"
  kLetter,  // the hot-key letter, A to Z
  kFlag,    // -1 yes, 0 no
};

struct NamedSetting {
  std::string_view name;
  int field;
  SettingKind kind;
  std::size_t room = 0;         // a text: the characters the modules' screens show of it
  std::string_view where = "";  // and where
};

// In the order in which `bravello settings` prints them.
inline constexpr std::array<NamedSetting, 9> kNamedSettings = {{
    {kSettingsFieldNames[0], 0, SettingKind::kText, kClubNameMax, "the player's main menu"},
    {kSettingsFieldNames[1], 1, SettingKind::kText, kClubLocationMax, "the player's main menu"},
    {kSettingsFieldNames[2], 2, SettingKind::kHoles},
    {kSettingsFieldNames[3], 3, SettingKind::kRating},
    {kSettingsFieldNames[6], 6, SettingKind::kLetter},
    {kSettingsFieldNames[10], 10, SettingKind::kFlag},
    {kSettingsFieldNames[11], 11, SettingKind::kFlag},
    {kSettingsFieldNames[12], 12, SettingKind::kFlag},
    {kSettingsFieldNames[17], 17, SettingKind::kText, kNoticeTextMax, "the add screen"},
}};

// The setting of that name in any case ("clubname" is clubName); nullptr when there is none.
const NamedSetting* FindSetting(std::string_view name);
// The setting whose name is nearest to `name`, in any case: fewest letters to add, drop or
// change to make a part of its name, then the whole; the one meant by a name that FindSetting
// does not know.
const NamedSetting& ClosestSetting(std::string_view name);
// The setting stored in that field; nullptr for a field without a name.
const NamedSetting* SettingOfField(int field);
// "field 6 (hotKeyLetter)", or "field 4" for a field without a name.
std::string FieldLabel(int field);

// The setting's value as printed.
std::string ShowSetting(const NamedSetting& setting, const Settings& settings);
// Puts the value into its setting. Refusal, with the reason, when the value means nothing
// for the setting or cannot be stored in its field. Returns a warning for a value that is
// stored but not shown whole, else an empty text.
std::string AssignSetting(const NamedSetting& setting, std::string_view value, Settings& settings);

// The warning for a hot-key letter whose Ctrl+Alt form many terminals also send for another
// key, naming the letter new clubs get; "" for any other letter.
std::string HotKeyNotice(int letter);

}  // namespace bravello::tool
