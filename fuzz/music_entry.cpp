// Music-macro strings: the input is split at each NUL into strings played one after another,
// so that the state carried from one string to the next is fuzzed too.
#include <cmath>
#include <string>
#include <vector>

#include "entries.h"
#include "fuzz_machine.h"
#include "kit/kit.h"
#include "kit/music.h"

namespace bravello::fuzz {

namespace {

constexpr std::string_view kTarget = "music";

// Below the lowest C and above the highest B of the notation.
constexpr double kLowestPitch = 16.0;
constexpr double kHighestPitch = 8000.0;

std::vector<std::string_view> Strings(Input bytes) {
  std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    std::size_t end = all.find('\0', start);
    out.push_back(all.substr(start, end == std::string_view::npos ? all.npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

}  // namespace

void MusicInput(Input bytes) {
  std::vector<std::string_view> strings = Strings(bytes);

  MusicParser parser;
  for (std::string_view music : strings) {
    for (const MusicEntry& e : parser.Parse(music)) {
      FUZZ_CHECK(kTarget, e.units >= 1, "an entry of " + std::to_string(e.units) + " units");
      FUZZ_CHECK(kTarget,
                 e.frequency == 0 || (e.frequency >= kLowestPitch && e.frequency <= kHighestPitch),
                 "a tone of " + std::to_string(e.frequency) + " Hz");
    }
  }

  // The same strings through the tone queue, which waits on the keyboard when it is full.
  FuzzMachine machine;
  Kit kit(machine, kManagersKit);
  MonoTime before = machine.Now();
  try {
    for (std::string_view music : strings) kit.sound.Play(music);
  } catch (const OutOfKeys&) {
    Broken(kTarget, "the tone queue waited without end");
  }
  FUZZ_CHECK(kTarget, machine.Now() >= before, "the clock went back");
  FUZZ_CHECK(kTarget, kit.sound.Pending() <= kToneQueueEntries,
             "more entries queued than the queue holds");
}

}  // namespace bravello::fuzz
