// What sets one program of the suite apart from the others: its name, its kit, whose record
// screens it shows, what start-up does and which traps it arms, and where its traps and its
// error trap lead. Every difference between the programs is a field here; frame/profiles.h
// holds the table of the five programs.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/traps.h"
#include "kit/kit_profile.h"

namespace bravello {

// Whose record screens a program shows: the course manager's or the golfers' at the club's
// terminal. The dialogs of records/ keep one layout for each (ForAudience).
enum class Audience : std::uint8_t { kManager, kPlayer };

// A layout of a dialog for each audience.
template <typename Layout>
struct ForAudience {
  Layout manager;
  Layout player;

  [[nodiscard]] constexpr const Layout& operator[](Audience a) const {
    return a == Audience::kManager ? manager : player;
  }
};

// Where a trap or the error trap's continuation leads: the program's own main menu afresh, or
// another program of the suite started in its place.
struct Goal {
  std::string_view program;  // "" for the main menu
};
inline constexpr Goal kMainMenuAfresh{};

struct Profile {
  std::string_view name;  // the program's file, as the suite starts it
  const KitProfile& kit;
  Audience audience;
  bool showsPasswords;  // the golfers' passwords appear as typed, not masked
  // Start-up completes a cut-off purge, loads ITEM.003 (and with it the hot key) and makes
  // sure ITEM.099 exists; the helper programs read their files themselves.
  bool readsClubFiles;
  // The main menu first asks for the manager's password, when one is set (frame/manager_gate.h).
  bool guardedByManagerPassword;
  std::uint8_t startUpHotKeyScan;  // the hot key until the settings set it; 0 for none
  // The traps start-up arms (the hot-key traps among them are defined with startUpHotKeyScan)
  // and those every pass of the main menu arms again.
  TrapSet armedAtStartUp;
  TrapSet armedAtMainMenu;
  Goal f10;
  Goal hotKey;
  Goal afterError;  // once the error screen is left
};

}  // namespace bravello
