#include "platform/real/audio.h"

#ifdef BRAVELLO_HAVE_SDL2
#include <atomic>
#include <cmath>
#include <deque>
#include <thread>

#include "platform/real/sdl_library.h"
#endif

namespace bravello {

namespace {

class SilentAudio final : public Audio {
 public:
  void Play(const Tone&, MonoTime) override {}
  bool Audible() override { return false; }
};

#ifdef BRAVELLO_HAVE_SDL2

constexpr int kRate = 48000;
constexpr std::int16_t kAmplitude = 6000;

// One stretch of the output, in samples from the device's start.
struct Segment {
  std::uint64_t begin = 0, end = 0;
  double frequency = 0;
};

class SquareWaveAudio final : public Audio {
 public:
  SquareWaveAudio()
      : opener_([this] {
          sdl_ = LoadSdl();
          if (sdl_ == nullptr) return;
          Open();
          sdl_->TLSCleanup();  // the error text SDL keeps for this thread, which is not one of its
                               // own
        }) {}

  ~SquareWaveAudio() override {
    opener_.join();
    if (sdl_ == nullptr) return;
    if (device_ != 0) sdl_->CloseAudioDevice(device_);
    sdl_->Quit();  // also frees the hints
  }

  bool Audible() override { return ready_.load(std::memory_order_acquire); }

  void Play(const Tone& tone, MonoTime start) override {
    if (!Audible() || tone.micros <= 0) return;
    const auto length =
        static_cast<std::uint64_t>(std::llround(static_cast<double>(tone.micros) * kRate / 1e6));
    sdl_->LockAudioDevice(device_);
    std::uint64_t begin = generated_;
    if (hasLast_ && start >= lastEnd_ && start - lastEnd_ < kMicrosPerSecond) {
      // Keep the spacing of tones that follow one another, in the device's own time.
      auto gap = static_cast<std::uint64_t>(
          std::llround(static_cast<double>(start - lastEnd_) * kRate / 1e6));
      begin = std::max(begin, lastEndSample_ + gap);
    }
    if (tone.frequency > 0) queue_.push_back(Segment{begin, begin + length, tone.frequency});
    hasLast_ = true;
    lastEnd_ = start + tone.micros;
    lastEndSample_ = begin + length;
    sdl_->UnlockAudioDevice(device_);
  }

 private:
  void Open() {
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SquareWaveAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    sdl_->PauseAudioDevice(device_, 0);
    ready_.store(true, std::memory_order_release);
  }

  static void Callback(void* userdata, Uint8* stream, int bytes) {
    static_cast<SquareWaveAudio*>(userdata)->Fill(
        reinterpret_cast<std::int16_t*>(stream),
        static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  }

  void Fill(std::int16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t s = generated_ + i;
      while (!queue_.empty() && queue_.front().end <= s) queue_.pop_front();
      std::int16_t v = 0;
      if (!queue_.empty() && queue_.front().begin <= s) {
        const Segment& seg = queue_.front();
        const double cycles = static_cast<double>(s - seg.begin) * seg.frequency / kRate;
        v = (cycles - std::floor(cycles)) < 0.5 ? kAmplitude
                                                : static_cast<std::int16_t>(-kAmplitude);
      }
      out[i] = v;
    }
    generated_ += count;
  }

  std::atomic<bool> ready_{false};
  const SdlLibrary* sdl_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  // Shared with the callback, under the device lock.
  std::deque<Segment> queue_;
  std::uint64_t generated_ = 0;
  bool hasLast_ = false;
  MonoTime lastEnd_ = 0;
  std::uint64_t lastEndSample_ = 0;
  std::thread opener_;  // last: starts when everything above is ready
};

#endif

}  // namespace

std::unique_ptr<Audio> MakeAudio() {
#ifdef BRAVELLO_HAVE_SDL2
  return std::make_unique<SquareWaveAudio>();
#else
  return std::make_unique<SilentAudio>();
#endif
}

}  // namespace bravello
