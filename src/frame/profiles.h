// The programs of the suite and how each differs: the one table every program's frame reads.
#pragma once

#include <string_view>

#include "data/program_names.h"
#include "frame/profile.h"

namespace bravello {

namespace profile_detail {

// A helper program: the manager's kit, its own files read by itself, the manager's password
// asked for; F10, the hot key and the error trap lead back to the manager's module.
constexpr Profile HelperProgram(std::string_view name) {
  return {
      .name = name,
      .kit = kManagersKit,
      .audience = Audience::kManager,
      .showsPasswords = true,
      .readsClubFiles = false,
      .guardedByManagerPassword = true,
      .startUpHotKeyScan = 0,
      .armedAtStartUp = TrapSet{TrapId::kF2, TrapId::kF10} | kSystemCombinations,
      .armedAtMainMenu = TrapSet{TrapId::kF2, TrapId::kF10} | kSystemCombinations,
      .f10 = {program::kMardek},
      .hotKey = {program::kMardek},
      .afterError = {program::kMardek},
  };
}

}  // namespace profile_detail

inline constexpr Profile kProfiles[] = {
    {
        .name = program::kMardek,
        .kit = kManagersKit,
        .audience = Audience::kManager,
        .showsPasswords = true,
        .readsClubFiles = true,
        .guardedByManagerPassword = true,
        .startUpHotKeyScan = LetterScanCode('M'),
        .armedAtStartUp = {TrapId::kF2, TrapId::kF10},
        .armedAtMainMenu = TrapSet{TrapId::kF2, TrapId::kF10} | kSystemCombinations,
        .f10 = kMainMenuAfresh,
        .hotKey = kMainMenuAfresh,
        .afterError = kMainMenuAfresh,
    },
    {
        .name = program::kPelwin,
        .kit = kPlayersKit,
        .audience = Audience::kPlayer,
        .showsPasswords = false,
        .readsClubFiles = true,
        .guardedByManagerPassword = false,
        .startUpHotKeyScan = LetterScanCode('M'),
        .armedAtStartUp = TrapSet{TrapId::kF2, TrapId::kF10} | kSystemCombinations | kHotKeyTraps,
        .armedAtMainMenu = TrapSet{TrapId::kF10} | kSystemCombinations | kHotKeyTraps,
        .f10 = kMainMenuAfresh,
        .hotKey = {program::kMardek},
        .afterError = {program::kMardek},
    },
    profile_detail::HelperProgram(program::kVeskal),
    profile_detail::HelperProgram(program::kTalben),
    profile_detail::HelperProgram(program::kNubrik),
};

inline constexpr const Profile& kMardek = kProfiles[0];
inline constexpr const Profile& kPelwin = kProfiles[1];
inline constexpr const Profile& kVeskal = kProfiles[2];
inline constexpr const Profile& kTalben = kProfiles[3];
inline constexpr const Profile& kNubrik = kProfiles[4];

// The profile of the suite's program of that name; nothing for any other name.
constexpr const Profile* FindProfile(std::string_view name) {
  for (const Profile& p : kProfiles) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace bravello
