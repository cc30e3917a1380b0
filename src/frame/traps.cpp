/*
 * Keeps one slot for each trap and moves it through its states. A trap has to be defined before it
 * is armed, because Arm and Disarm pass over undefined slots. Take fires an armed trap once and
 * leaves it suspended, swallowing its key until the trap is armed, disarmed, undefined or defined
 * again.
 */
#include "frame/traps.h"

namespace bravello {

void Traps::DefineFunctionKey(TrapId id, std::uint8_t scanCode, Handler handler) {
  Trap& t = At(id);
  t = Trap{.state = TrapState::kDefined,
           .functionKey = true,
           .scanCode = scanCode,
           .handler = std::move(handler)};
}

void Traps::DefineCombination(TrapId id, std::uint8_t shiftState, std::uint8_t scanCode,
                              Handler handler) {
  Trap& t = At(id);
  t = Trap{.state = TrapState::kDefined,
           .functionKey = false,
           .shiftState = shiftState,
           .scanCode = scanCode,
           .handler = std::move(handler)};
}

void Traps::Arm(TrapId id) {
  Trap& t = At(id);
  if (t.state != TrapState::kUndefined) t.state = TrapState::kArmed;
}

void Traps::Disarm(TrapId id) {
  Trap& t = At(id);
  if (t.state != TrapState::kUndefined) t.state = TrapState::kDefined;
}

namespace {

template <typename Each>
void ForEachIn(TrapSet ids, Each&& each) {
  for (int i = 0; i < kTrapCount; ++i) {
    auto id = static_cast<TrapId>(i);
    if (ids.Has(id)) each(id);
  }
}

}  // namespace

void Traps::Arm(TrapSet ids) {
  ForEachIn(ids, [this](TrapId id) { Arm(id); });
}

void Traps::Disarm(TrapSet ids) {
  ForEachIn(ids, [this](TrapId id) { Disarm(id); });
}

void Traps::Undefine(TrapSet ids) {
  ForEachIn(ids, [this](TrapId id) { Undefine(id); });
}

TrapState Traps::State(TrapId id) const { return At(id).state; }

bool Traps::Take(const KeyEvent& key) {
  for (Trap& t : traps_) {
    if (t.state != TrapState::kArmed && t.state != TrapState::kSuspended) continue;
    // Function keys match under any shift state. Combinations need the exact one: 76 (Ctrl+Alt 12
    // plus Caps Lock 64) misses a trap defined with 12. A key that carries a character counts only
    // with Ctrl or Alt down, so plain typing passes through.
    bool match = t.functionKey ? (key.ch == 0 && key.scan == t.scanCode)
                               : (key.scan == t.scanCode && key.shift == t.shiftState &&
                                  (key.ch == 0 || (key.shift & (shift::kCtrl | shift::kAlt)) != 0));
    if (!match) continue;
    if (t.state == TrapState::kSuspended) return true;
    // Set before the call, since a handler that throws never comes back here.
    t.state = TrapState::kSuspended;
    if (t.handler) t.handler();
    return true;
  }
  return false;
}

}  // namespace bravello
