// The speaker through SDL2: square waves like a PC speaker's, synthesised in SDL's audio
// callback from a queue of tones placed in the device's own time.
#pragma once

#include <memory>

#include "platform/real/audio.h"

namespace bravello {

std::unique_ptr<Audio> MakeSquareWaveAudio();

}  // namespace bravello
