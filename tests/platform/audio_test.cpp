#include "platform/real/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "harness/headless_machine.h"
#include "kit/kit.h"
#include "platform/posix_filesystem.h"
#include "platform/real/clock.h"

namespace bravello::test {

namespace {

// A machine that keeps real time and sounds its tones through the audio backend.
class SoundingMachine final : public Machine {
 public:
  SoundingMachine(Audio& audio, const std::string& dir) : audio_(audio), files_(dir) {}
  void Present(const TextPage&, const CursorState&) override {}
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override {
    std::this_thread::sleep_for(std::chrono::microseconds(std::max<MonoTime>(0, deadline - Now())));
    return std::nullopt;
  }
  MonoTime Now() override { return MonotonicNow(); }
  LocalDateTime LocalNow() override { return LocalClockNow(); }
  double Random() override { return 0.5; }
  void Sound(const Tone& tone, MonoTime start) override { audio_.Play(tone, start); }
  std::unique_ptr<PrinterJob> OpenPrinter() override { return nullptr; }
  FileSystem& Files() override { return files_; }
  std::optional<std::string> FindProgram(std::string_view) override { return std::nullopt; }
  void StartProgram(const std::string&) override {}

 private:
  Audio& audio_;
  PosixFileSystem files_;
};

struct Stretch {
  std::size_t begin, length;
  int crossings;
};

// The sounding stretches of the samples: runs that are not silent, split by silence of at
// least `minGap` samples.
std::vector<Stretch> Stretches(const std::vector<std::int16_t>& s, std::size_t minGap) {
  std::vector<Stretch> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == 0) ++i;
    if (i == s.size()) break;
    std::size_t begin = i, last = i;
    int crossings = 0;
    for (std::size_t j = i + 1; j < s.size() && j - last < minGap; ++j) {
      if (s[j] == 0) continue;
      if ((s[j] > 0) != (s[last] > 0)) ++crossings;
      last = j;
    }
    out.push_back({begin, last + 1 - begin, crossings});
    i = last + 1;
  }
  return out;
}

// The refusal tune through SDL's disk driver: four tones, A and B of octave 4, each 42.5 ms
// with a gap of 5 ms, as square waves.
TEST(AudioTest, RefusalTuneThroughTheDiskDriver) {
  TempDir dir;
  const std::string raw = dir.File("audio.raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  {
    std::unique_ptr<Audio> audio = MakeAudio();
    for (int i = 0; i < 200 && !audio->Audible(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!audio->Audible()) GTEST_SKIP() << "SDL has no disk audio driver here";
    SoundingMachine machine(*audio, dir.Path());
    Kit kit(machine, kManagersKit);
    kit.sound.Play("MB L40 o4 ABAB");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);

  constexpr double kRate = 48000;
  std::vector<Stretch> tones = Stretches(samples, 100);
  ASSERT_EQ(tones.size(), 4u);
  const double want[4] = {1760.0, 1975.53, 1760.0, 1975.53};
  for (std::size_t i = 0; i < 4; ++i) {
    const double seconds = static_cast<double>(tones[i].length) / kRate;
    EXPECT_NEAR(seconds, 0.0425, 2 / kRate) << "tone " << i;
    const double frequency = tones[i].crossings / (2 * seconds);
    EXPECT_NEAR(frequency, want[i], want[i] * 0.015) << "tone " << i;
    if (i > 0) {
      const double gap =
          static_cast<double>(tones[i].begin - (tones[i - 1].begin + tones[i - 1].length)) / kRate;
      EXPECT_NEAR(gap, 0.005, 2 / kRate) << "gap before tone " << i;
    }
  }
}

}  // namespace

}  // namespace bravello::test
