// The player's menu: View, Change and Browse, under the record count and the banner.
#pragma once

namespace bravello {

struct Module;

// The player's menu; never returns: Esc or Q enters the player's main menu afresh.
[[noreturn]] void PlayersMenu(Module& m);

}  // namespace bravello
