// The programs the suite starts by name: its own, and the outside programs the player's module
// hands over to when it is left (the settings choose which).
#pragma once

#include <string_view>

namespace bravello::program {

inline constexpr std::string_view kMardek = "MARDEK";  // the manager's module
inline constexpr std::string_view kPelwin = "PELWIN";  // the player's module
inline constexpr std::string_view kVeskal = "VESKAL";  // the settings editor
inline constexpr std::string_view kTalben = "TALBEN";  // the course module
inline constexpr std::string_view kNubrik = "NUBRIK";  // the card and list printer
// The administrator's command (never started by name; the journal names it).
inline constexpr std::string_view kBravello = "bravello";

inline constexpr std::string_view kQuoran = "QUORAN";
inline constexpr std::string_view kDomvar = "DOMVAR";
inline constexpr std::string_view kSivrel = "SIVREL";

}  // namespace bravello::program
