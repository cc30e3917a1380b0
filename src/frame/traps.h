// Key traps: F2, F10, the system key combinations and the manager's hot key.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "platform/keys.h"

namespace bravello {

enum class TrapId : std::uint8_t {
  kF2,
  kF10,
  kCtrlBreak,
  kCtrlAltIns,
  kCtrlAltDel,
  kHotKey,      // the hot key with Ctrl+Alt (shift state 12)
  kHotKeyCaps,  // and Caps Lock (76)
  kHotKeyNum,   // and Num Lock (44)
  kHotKeyBoth,  // and both (108)
};
constexpr int kTrapCount = 9;

enum class TrapState : std::uint8_t { kUndefined, kDefined, kArmed, kSuspended };

// A set of traps.
class TrapSet {
 public:
  constexpr TrapSet() = default;
  constexpr TrapSet(std::initializer_list<TrapId> ids) {
    for (TrapId id : ids) bits_ |= Bit(id);
  }
  [[nodiscard]] constexpr bool Has(TrapId id) const { return (bits_ & Bit(id)) != 0; }
  [[nodiscard]] constexpr bool Overlaps(TrapSet other) const { return (bits_ & other.bits_) != 0; }
  [[nodiscard]] constexpr TrapSet operator|(TrapSet other) const {
    TrapSet both;
    both.bits_ = static_cast<std::uint16_t>(bits_ | other.bits_);
    return both;
  }
  friend constexpr bool operator==(TrapSet, TrapSet) = default;

 private:
  static constexpr std::uint16_t Bit(TrapId id) {
    return static_cast<std::uint16_t>(1U << static_cast<unsigned>(id));
  }
  std::uint16_t bits_ = 0;
};

// The system key combinations (Ctrl+Break, Ctrl+Alt+Ins, Ctrl+Alt+Del).
inline constexpr TrapSet kSystemCombinations{TrapId::kCtrlBreak, TrapId::kCtrlAltIns,
                                             TrapId::kCtrlAltDel};
// The four traps of the manager's hot key: its letter with Ctrl+Alt under each lock state.
inline constexpr TrapSet kHotKeyTraps{TrapId::kHotKey, TrapId::kHotKeyCaps, TrapId::kHotKeyNum,
                                      TrapId::kHotKeyBoth};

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
  // The same for every trap of the set.
  void Arm(TrapSet ids);
  void Disarm(TrapSet ids);
  void Undefine(TrapSet ids);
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
