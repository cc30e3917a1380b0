// The text-screen kit of one running program: screen, keyboard, tone queue and the kit's
// module-wide state.
#pragma once

#include <string>

#include "kit/keyboard.h"
#include "kit/music.h"
#include "kit/screen.h"
#include "platform/machine.h"

namespace bravello {

// Which of the two programs this is; every difference between them is data chosen by it.
enum class ModuleKind { kManager, kPlayer };

struct Kit {
  Kit(Machine& m, ModuleKind kind)
      : machine(m), module(kind), keyboard(m, screen), sound(m, keyboard) {}
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  [[nodiscard]] bool IsManager() const { return module == ModuleKind::kManager; }

  Machine& machine;
  ModuleKind module;
  Screen screen;
  Keyboard keyboard;
  ToneQueue sound;
  std::string lastKey;   // the key last read by GetKey, upper-cased
  bool tooLong = false;  // set by CheckLength
};

}  // namespace bravello
