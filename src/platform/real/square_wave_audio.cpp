#ifdef BRAVELLO_HAVE_SDL2
#include "platform/real/square_wave_audio.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/real/clock.h"
#include "platform/real/sdl_library.h"

namespace bravello {

namespace {

constexpr int kRate = 48000;
constexpr std::int16_t kAmplitude = 6000;
// The device stays open this long after its queue has played out, for the next tune of a
// message box or a menu; tones further apart than this start afresh in the device's time.
constexpr std::uint64_t kHoldSamples = kRate;
// After a device failed to open, tones stay silent this long before it is tried again.
constexpr MonoTime kRetryWait = 10 * kMicrosPerSecond;

// One stretch of the output, in samples of the device's time.
struct Segment {
  std::uint64_t begin = 0, end = 0;
  double frequency = 0;
};

// The tones are placed in the device's time (samples generated since the first device opened),
// which stands still while no device is open; a worker thread opens the device when tones come
// and closes it, with SDL's audio system and its hot-plug watch, once they have played out.
class SquareWaveAudio final : public Audio {
 public:
  ~SquareWaveAudio() override {
    {
      std::lock_guard lock(mutex_);
      shutdown_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (sdl_ != nullptr) sdl_->Quit();  // also frees the hints
  }

  bool DeviceOpen() override { return open_.load(std::memory_order_acquire); }

  void Play(const Tone& tone, MonoTime start) override {
    if (tone.micros <= 0) return;
    std::lock_guard lock(mutex_);
    if (missing_ || MonotonicNow() < retryAt_) return;
    const auto length =
        static_cast<std::uint64_t>(std::llround(static_cast<double>(tone.micros) * kRate / 1e6));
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
    if (!running_) {
      // The worker before, if any, has ended: it let go of running_ as its last step.
      if (worker_.joinable()) worker_.join();
      running_ = true;
      worker_ = std::thread([this] { Run(); });
    }
  }

 private:
  void Run() {
    if (sdl_ == nullptr) sdl_ = LoadSdl();
    if (sdl_ == nullptr) {
      std::lock_guard lock(mutex_);
      missing_ = true;
      queue_.clear();
      running_ = false;
      return;
    }
    for (;;) {
      const bool opened = Open();
      {
        std::unique_lock lock(mutex_);
        if (opened) {
          changed_.wait(lock, [this] { return shutdown_ || PlayedOut(); });
        } else {
          queue_.clear();  // no device: these tones stay silent
          retryAt_ = MonotonicNow() + kRetryWait;
        }
      }
      Close(opened);
      std::lock_guard lock(mutex_);
      // Tones that came while the device was closing open it again.
      if (shutdown_ || !opened || queue_.empty()) {
        running_ = false;
        return;
      }
    }
  }

  bool Open() {
    sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl_->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SquareWaveAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = sdl_->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      sdl_->QuitSubSystem(SDL_INIT_AUDIO);
      sdl_->TLSCleanup();
      return false;
    }
    open_.store(true, std::memory_order_release);
    sdl_->PauseAudioDevice(device_, 0);
    return true;
  }

  void Close(bool opened) {
    if (opened) {
      sdl_->CloseAudioDevice(device_);  // waits for the callback to return
      device_ = 0;
      sdl_->QuitSubSystem(SDL_INIT_AUDIO);
      open_.store(false, std::memory_order_release);
    }
    sdl_->TLSCleanup();  // the error text SDL keeps for this thread, which is not one of its own
  }

  // Everything queued has sounded, and the hold after it has passed.
  bool PlayedOut() const { return queue_.empty() && generated_ >= lastEndSample_ + kHoldSamples; }

  static void Callback(void* userdata, Uint8* stream, int bytes) {
    static_cast<SquareWaveAudio*>(userdata)->Fill(
        reinterpret_cast<std::int16_t*>(stream),
        static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
  }

  void Fill(std::int16_t* out, std::size_t count) {
    std::unique_lock lock(mutex_);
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
    const bool done = PlayedOut();
    lock.unlock();
    if (done) changed_.notify_all();
  }

  std::atomic<bool> open_{false};
  const SdlLibrary* sdl_ = nullptr;  // the worker's, and the destructor's once it has ended
  SDL_AudioDeviceID device_ = 0;

  std::mutex mutex_;  // guards what follows; the callback takes it too
  std::condition_variable changed_;
  std::deque<Segment> queue_;
  std::uint64_t generated_ = 0;
  bool hasLast_ = false;
  MonoTime lastEnd_ = 0;
  std::uint64_t lastEndSample_ = 0;
  bool running_ = false;  // a worker is on its way, or the device is open
  bool shutdown_ = false;
  bool missing_ = false;  // SDL is not installed
  MonoTime retryAt_ = 0;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<Audio> MakeSquareWaveAudio() { return std::make_unique<SquareWaveAudio>(); }

}  // namespace bravello

#endif
