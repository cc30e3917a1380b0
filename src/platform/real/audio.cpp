/*
 * Picks the speaker when the program is built: with BRAVELLO_HAVE_SDL2 the square-wave one,
 * otherwise one that drops every tone and never reports an open device.
 */
#include "platform/real/audio.h"

#ifdef BRAVELLO_HAVE_SDL2
#include "platform/real/square_wave_audio.h"
#endif

namespace bravello {

namespace {

class SilentAudio final : public Audio {
 public:
  void Play(const Tone&, MonoTime) override {}
  bool DeviceOpen() override { return false; }
};

}  // namespace

std::unique_ptr<Audio> MakeAudio() {
#ifdef BRAVELLO_HAVE_SDL2
  return MakeSquareWaveAudio();
#else
  return std::make_unique<SilentAudio>();
#endif
}

}  // namespace bravello
