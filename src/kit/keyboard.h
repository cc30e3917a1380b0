// The one place where the program waits: keys come from the machine here, trapped keys are
// taken by their handlers, and the screen is shown before every wait.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "platform/machine.h"

namespace bravello {

class Screen;

class Keyboard {
 public:
  // Called with every key as it arrives; returns true when a trap took it. May throw (a trap
  // handler never returns to the step it interrupted).
  using TrapHook = std::function<bool(const KeyEvent&)>;

  Keyboard(Machine& machine, const Screen& screen) : machine_(machine), screen_(screen) {}

  void SetTrapHook(TrapHook hook) { trapHook_ = std::move(hook); }

  // The next key that no trap takes, waiting at most until `deadline`.
  std::optional<KeyEvent> Take(MonoTime deadline);
  // The next key without waiting.
  std::optional<KeyEvent> Poll() { return Take(0); }
  // The next key, however long it takes.
  KeyEvent Wait() { return *Take(kForever); }
  // Waits until a key is waiting or `deadline`; the key stays waiting. True when one is.
  bool WaitForKey(MonoTime deadline);
  // Waits until `deadline`; keys that arrive meanwhile stay waiting.
  void Sleep(MonoTime deadline);
  // A pause of whole seconds that a waiting key ends early (the key stays waiting).
  void Pause(int seconds);
  // Drops every key waiting here (not those still in the machine).
  void Clear() { pending_.clear(); }

  Machine& machine() { return machine_; }

 private:
  // Moves keys from the machine into pending_ until one is there or the deadline passes.
  bool Fill(MonoTime deadline, bool stopOnKey);

  Machine& machine_;
  const Screen& screen_;
  TrapHook trapHook_;
  std::deque<KeyEvent> pending_;
};

}  // namespace bravello
