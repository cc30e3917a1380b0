// The text-screen kit of one running program: screen, keyboard, tone queue and the kit's
// module-wide state.
#pragma once

#include <string>

#include "kit/keyboard.h"
#include "kit/kit_profile.h"
#include "kit/music.h"
#include "kit/screen.h"
#include "platform/machine.h"

namespace bravello {

struct Kit {
  Kit(Machine& m, const KitProfile& p)
      : machine(m), profile(p), keyboard(m, screen), sound(m, keyboard) {}
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  Machine& machine;
  const KitProfile& profile;  // what the program's kit does its own way
  Screen screen;
  Keyboard keyboard;
  ToneQueue sound;
  std::string lastKey;   // the key last read by GetKey, upper-cased
  bool tooLong = false;  // set by CheckLength
};

}  // namespace bravello
