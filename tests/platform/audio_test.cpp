#include "platform/real/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "harness/headless_machine.h"
#include "harness/null_machine.h"
#include "kit/kit.h"
#include "platform/posix_filesystem.h"
#include "platform/real/clock.h"

namespace bravello::test {

namespace {

// A machine that keeps real time and sounds its tones through the audio backend.
class SoundingMachine final : public NullMachine {
 public:
  SoundingMachine(Audio& audio, const std::string& dir) : audio_(audio), files_(dir) {}
  std::optional<KeyEvent> WaitKey(MonoTime deadline) override {
    std::this_thread::sleep_for(std::chrono::microseconds(std::max<MonoTime>(0, deadline - Now())));
    return std::nullopt;
  }
  MonoTime Now() override { return MonotonicNow(); }
  LocalDateTime LocalNow() override { return LocalClockNow(); }
  double Random() override { return 0.5; }
  void Sound(const Tone& tone, MonoTime start) override { audio_.Play(tone, start); }
  FileSystem& Files() override { return files_; }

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

std::vector<std::int16_t> Samples(const std::string& raw) {
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The refusal tune: four tones, A and B of octave 4, each 42.5 ms with a gap of 5 ms, as
// square waves.
void ExpectRefusalTune(const std::vector<std::int16_t>& samples) {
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

int Threads() {
  int n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// The threads of the process once those that are ending have ended (up to a second).
int SettledThreads(int want) {
  for (int i = 0; i < 100 && Threads() != want; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Threads();
}

// Waits up to `seconds` for the device to be open or closed.
bool WaitDevice(Audio& audio, bool open, double seconds) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (audio.DeviceOpen() == open) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return audio.DeviceOpen() == open;
}

// SDL's disk driver as the sound device: what it plays goes to a file, named anew for each
// time the device opens.
class DiskDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("SDL_AUDIODRIVER", "disk", 1); }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  std::string NextFile(const std::string& name) {
    const std::string raw = dir.File(name);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    return raw;
  }
  TempDir dir;
};

// The tune plays through the device that opens when it comes, with its lengths and gaps.
TEST_F(DiskDriverTest, RefusalTuneKeepsItsTiming) {
  const std::string raw = NextFile("audio.raw");
  {
    std::unique_ptr<Audio> audio = MakeAudio();
    SoundingMachine machine(*audio, dir.Path());
    Kit kit(machine, kManagersKit);
    kit.sound.Play("MB L40 o4 ABAB");
    if (!WaitDevice(*audio, true, 2)) GTEST_SKIP() << "SDL has no disk audio driver here";
    ASSERT_TRUE(WaitDevice(*audio, false, 5)) << "the device stays open";
  }
  ExpectRefusalTune(Samples(raw));
}

// Nothing of the audio system runs before a tone or after the queue has played out (no
// device kept open, no hot-plug watch); the next tune opens the device again and plays whole.
TEST_F(DiskDriverTest, TheDeviceIsOpenOnlyWhileTonesPlay) {
  const int before = Threads();
  std::unique_ptr<Audio> audio = MakeAudio();
  SoundingMachine machine(*audio, dir.Path());
  Kit kit(machine, kManagersKit);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(audio->DeviceOpen());
  EXPECT_EQ(Threads(), before);

  NextFile("first.raw");
  kit.sound.Play("MB L40 o4 ABAB");
  if (!WaitDevice(*audio, true, 2)) GTEST_SKIP() << "SDL has no disk audio driver here";
  EXPECT_GT(Threads(), before);
  ASSERT_TRUE(WaitDevice(*audio, false, 5)) << "the device stays open";
  EXPECT_EQ(SettledThreads(before), before);

  const std::string second = NextFile("second.raw");
  kit.sound.Play("MB L40 o4 ABAB");
  ASSERT_TRUE(WaitDevice(*audio, true, 2)) << "the next tune does not open the device";
  ASSERT_TRUE(WaitDevice(*audio, false, 5)) << "the device stays open";
  EXPECT_EQ(SettledThreads(before), before);
  ExpectRefusalTune(Samples(second));
}

}  // namespace

}  // namespace bravello::test
