// Music-macro strings and the background tone queue of the PC speaker.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace bravello {

class Keyboard;

// One queue entry: a tone or a gap, in units of 2.5 ms.
struct MusicEntry {
  double frequency = 0;  // 0 for a gap or rest
  int units = 0;
  friend bool operator==(const MusicEntry&, const MusicEntry&) = default;
};

constexpr std::int64_t kMicrosPerUnit = 2500;
constexpr int kToneQueueEntries = 32;

// Parses music-macro strings. The state (tempo, length, octave, articulation, foreground or
// background) lasts from one string to the next, as on the PC.
class MusicParser {
 public:
  // The entries of one string, in order; invalid commands are skipped.
  std::vector<MusicEntry> Parse(std::string_view music);
  [[nodiscard]] bool Background() const { return background_; }

 private:
  int tempo_ = 120;
  int length_ = 4;
  int octave_ = 4;
  int articulation_ = 7;  // sounding eighths: 7 normal, 8 legato, 6 staccato
  bool background_ = false;
  friend class MusicParserTestAccess;
  void Reset();
};

// The 32-entry queue of the tone generator, timed by the machine's clock. Playing into a full
// queue waits, through the keyboard (traps still act), until everything left fits.
class ToneQueue {
 public:
  ToneQueue(Machine& machine, Keyboard& keyboard) : machine_(machine), keyboard_(keyboard) {}

  // Plays a music-macro string.
  void Play(std::string_view music);
  // Entries not yet finished at the machine's current time.
  int Pending();

 private:
  Machine& machine_;
  Keyboard& keyboard_;
  MusicParser parser_;
  std::deque<MonoTime> ends_;  // end time of each queued entry
  MonoTime tail_ = 0;          // when the last queued entry ends
};

}  // namespace bravello
