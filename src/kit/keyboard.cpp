/*
 * Passes each arriving key to the trap hook and queues those it declines; Take, WaitForKey, Sleep
 * and Pause all wait through Fill.
 */
#include "kit/keyboard.h"

#include "kit/screen.h"

namespace bravello {

bool Keyboard::Fill(MonoTime deadline, bool stopOnKey) {
  for (;;) {
    if (stopOnKey && !pending_.empty()) return true;
    machine_.Present(screen_.Page(0), screen_.Cursor());
    std::optional<KeyEvent> key = machine_.WaitKey(deadline);
    if (!key) return !pending_.empty();
    // If the hook throws, the key has already left the machine and is not queued, so no later read
    // sees it.
    if (trapHook_ && trapHook_(*key)) continue;
    pending_.push_back(*key);
  }
}

std::optional<KeyEvent> Keyboard::Take(MonoTime deadline) {
  if (pending_.empty()) Fill(deadline, true);
  if (pending_.empty()) return std::nullopt;
  KeyEvent key = pending_.front();
  pending_.pop_front();
  return key;
}

bool Keyboard::WaitForKey(MonoTime deadline) { return Fill(deadline, true); }

void Keyboard::Sleep(MonoTime deadline) {
  while (machine_.Now() < deadline) Fill(deadline, false);
}

void Keyboard::Pause(int seconds) {
  // A key already queued ends the pause at once.
  WaitForKey(machine_.Now() + static_cast<MonoTime>(seconds) * kMicrosPerSecond);
}

}  // namespace bravello
