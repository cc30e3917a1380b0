// The club's settings as read from ITEM.003.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bravello {

constexpr int kSettingsFields = 18;

// The fields by name, as bravello settings and the journal name them.
inline constexpr std::array<std::string_view, kSettingsFields> kSettingsFieldNames = {
    "clubName",     "clubLocation", "holesPerRound", "defaultRating", "field4",    "field5",
    "hotKeyLetter", "field7",       "field8",        "field9",        "exitFlag1", "exitFlag2",
    "exitFlag3",    "field13",      "field14",       "field15",       "field16",   "noticeText"};

struct Settings {
  std::string clubName;           // field 0
  std::string clubLocation;       // field 1
  std::string holesPerRound;      // field 2
  std::string defaultRating;      // field 3
  std::string field4;             // one character, unused by the modules
  std::string field5;             // one character, unused by the modules
  std::int16_t hotKeyLetter = 0;  // field 6
  std::string field8;             // one character, unused by the modules
  std::string field9;             // text, unused by the modules
  std::int16_t exitFlag1 = 0;     // field 10
  std::int16_t exitFlag2 = 0;     // field 11
  std::int16_t exitFlag3 = 0;     // field 12
  std::int16_t field13 = 0;       // number, unused by the modules
  std::string field14;
  std::string field15;
  std::string field16;
  std::string noticeText;  // field 17
};

}  // namespace bravello
