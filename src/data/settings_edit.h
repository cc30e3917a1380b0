// Editing the settings file ITEM.003, shared by the settings editor VESKAL and the bravello
// command: the defaults of a new club, the limits of each setting, the choice of the player's
// exit program, and writing back a changed set with every other field kept as stored.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/settings.h"
#include "data/settings_types.h"

namespace bravello {

class FileSystem;

// The longest texts the modules have room for: the name and the location are centred in 34
// columns of the player's main menu, the default rating follows the rating prompt's text, and
// the notice is centred in 36 columns of the player's add screen.
constexpr std::size_t kClubNameMax = 34;
constexpr std::size_t kClubLocationMax = 34;
constexpr std::size_t kDefaultRatingMax = 4;
constexpr std::size_t kNoticeTextMax = 36;

// The hot-key letter of a new club. Ctrl+Alt+G sends bytes of its own in every terminal (Esc
// and BEL, or U+0087 with eight-bit Meta), and no common desktop takes it: unlike M, H, I and J
// (see HotKeyTwin), and T, L, D, K, which desktops bind to a terminal, the screen lock, the
// desktop and the keyboard layout.
constexpr char kDefaultHotKeyLetter = 'G';

// The settings of a new club (what `bravello init` writes; Enter alone at the name, location
// and rating fields of VESKAL gives these values).
Settings DefaultSettings();

// True for a letter the hot key can use: A to Z.
bool IsHotKeyLetter(int letter);
// The key whose bytes Ctrl+Alt and the letter share in terminals without modifyOtherKeys or the
// keyboard enhancement (rxvt-unicode, st, Konsole, the VTE terminals), where both are Esc and the
// letter's control code: "Alt+Enter" for M, "Alt+Backspace" for H, "Alt+Tab" for I,
// "Ctrl+Alt+Enter" for J; "" for every other letter.
std::string_view HotKeyTwin(int letter);
// The warning for a hot-key letter with a twin ("Alt+Enter sends Ctrl+Alt+M in many terminals:
// a hot key by mistake"), "" for any other.
std::string HotKeyWarning(int letter);
// True for "9" and "18".
bool IsHolesPerRound(std::string_view holes);
// A rating typed as digits with at most one point (at least one digit; no sign, no blanks);
// nothing for any other text.
std::optional<float> ParseRatingText(std::string_view text);
// True for a default rating of 1 to 4 characters that reads as a rating within the limits of
// 9 or 18 holes.
bool IsDefaultRating(std::string_view text);
// True when every character is printable ASCII (32 to 126), which every text field can store.
bool IsPrintableText(std::string_view text);

// The program the player's module hands over to when it is left: "QUORAN", "DOMVAR" or
// "SIVREL", by the three exit flags.
std::string_view ExitProgram(const Settings& settings);
// Sets the flags so that ExitProgram gives `name` (one of the three), changing only the flags
// that must change.
void SetExitProgram(Settings& settings, std::string_view name);

// ITEM.003 as read for editing.
struct StoredSettings {
  enum class Source { kFile, kMissing, kUnreadable };
  Source source = Source::kMissing;
  Settings settings;  // decoded; a field that does not decode holds its default
  RawSettings raw;    // the stored values of the last complete set (empty unless kFile)
  std::array<bool, kSettingsFields> decoded{};  // the field's stored value decoded
};

// Reads ITEM.003: a missing file gives the defaults (kMissing); a file without a complete set
// of 18 values gives the defaults (kUnreadable); a field whose value does not decode gets its
// default and is stored anew when the settings are written.
StoredSettings ReadStoredSettings(FileSystem& files);

// The stored values for `edited`: each field whose setting is still what was read keeps its
// stored form byte for byte; every other field is encoded anew. Nothing when one of those
// cannot be stored (then *badField, when given, names it).
std::optional<RawSettings> StoredValuesFor(const StoredSettings& read, const Settings& edited,
                                           int* badField = nullptr);

}  // namespace bravello
