// Key traps: F2, F10, the system key combinations and the manager's hot key.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/keys.h"

namespace bravello {

enum class TrapId : std::uint8_t {
  kF2,
  kF10,
  kCtrlBreak,
  kCtrlAltIns,
  kCtrlAltDel,
  kHotKey,      // shift state 12
  kHotKeyCaps,  // 76
  kHotKeyNum,   // 44
  kHotKeyBoth,  // 108
};
constexpr int kTrapCount = 9;

enum class TrapState : std::uint8_t { kUndefined, kDefined, kArmed, kSuspended };

class Traps {
 public:
  using Handler = std::function<void()>;

  // A function-key trap: taken by that function key (F1-F10 scan codes).
  void DefineFunctionKey(TrapId id, std::uint8_t scanCode, Handler handler);
  // A combination trap: taken by the key with this scan code while the shift state is exactly
  // `shiftState`, lock bits included.
  void DefineCombination(TrapId id, std::uint8_t shiftState, std::uint8_t scanCode,
                         Handler handler);
  void Arm(TrapId id);
  void Disarm(TrapId id);  // back to defined
  void Undefine(TrapId id) { At(id) = Trap{}; }
  [[nodiscard]] TrapState State(TrapId id) const;

  // Offers a key to the traps. An armed trap that matches becomes suspended and its handler
  // runs (it normally throws). A suspended trap's key is swallowed. Returns true when a trap
  // took the key.
  bool Take(const KeyEvent& key);

 private:
  struct Trap {
    TrapState state = TrapState::kUndefined;
    bool functionKey = false;
    std::uint8_t shiftState = 0;
    std::uint8_t scanCode = 0;
    Handler handler;
  };
  Trap& At(TrapId id) { return traps_[static_cast<std::size_t>(id)]; }
  [[nodiscard]] const Trap& At(TrapId id) const { return traps_[static_cast<std::size_t>(id)]; }

  std::array<Trap, kTrapCount> traps_{};
};

}  // namespace bravello
