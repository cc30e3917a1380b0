// The speaker: square waves through SDL2, or silence where no audio device opens. The tone
// queue keeps time by the clock either way.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace bravello {

class Audio {
 public:
  virtual ~Audio() = default;
  // Sounds the tone from monotonic time `start` (never earlier than the tone before).
  virtual void Play(const Tone& tone, MonoTime start) = 0;
  // True once a device is open and playing.
  [[nodiscard]] virtual bool Audible() = 0;
};

// Opens the default audio device in the background; until it is open, and for good when
// none opens, tones are silent.
std::unique_ptr<Audio> MakeAudio();

}  // namespace bravello
