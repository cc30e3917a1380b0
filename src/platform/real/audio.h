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
  // True while an audio device is open: from a tone until its queue has played out.
  [[nodiscard]] virtual bool DeviceOpen() = 0;
};

// The speaker of this computer. Nothing of the audio system runs until a tone comes: the
// device opens then, in the background (tones keep their lengths and spacing, starting when
// it is open), and closes again, with the audio system, once the queue has played out.
std::unique_ptr<Audio> MakeAudio();

}  // namespace bravello
