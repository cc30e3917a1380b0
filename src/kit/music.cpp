/*
 * Turns music-macro strings into timed tones for the machine. MusicParser walks a string once
 * through Cursor and emits tone and gap entries, while its settings carry over to the next string.
 * ToneQueue::Play lays the entries end to end on the machine's clock, with their end times in
 * ends_ and the last of them in tail_. It sleeps through the keyboard when a background string
 * meets a full queue, or until a foreground string has finished.
 */
#include "kit/music.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "kit/keyboard.h"

namespace bravello {
namespace {

constexpr int kLowestNote = 0;    // C of octave 0
constexpr int kHighestNote = 83;  // B of octave 6
// The longest note or rest, in 2.5 ms units (about 44 minutes): every dot lengthens a note by
// half, so a long run of dots is held here instead of overflowing the count.
constexpr int kLongestUnits = 1 << 20;

// Semitone of each note letter within its octave, C = 0.
int LetterSemitone(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    default: return 11;  // 'B'
  }
}

// Equal temperament around note 33, the A of octave 2 (12 * 2 + 9), at 440 Hz; note 45, an octave
// up, gives 880.
double NoteFrequency(int note) { return 440.0 * std::pow(2.0, (note - 33) / 12.0); }

// Reads the string in place, so the text must outlive the cursor. Next consumes a character and
// Peek leaves it, though both move past blanks.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // The next command character, upper case, blanks skipped; 0 at the end.
  char Next() {
    SkipBlanks();
    if (pos_ >= text_.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
  }
  char Peek() {
    SkipBlanks();
    if (pos_ >= text_.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
  }
  // A decimal number if one follows.
  std::optional<int> Number() {
    SkipBlanks();
    if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      return std::nullopt;
    }
    long value = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // The value stops growing at six digits, so it cannot overflow and still fails the range
      // checks, while the rest of the digits are consumed.
      if (value < 100000) value = value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    return static_cast<int>(value);
  }
  int Dots() {
    int dots = 0;
    while (Peek() == '.') {
      // Peek has already moved pos_ past any blanks, so this steps over the dot itself.
      ++pos_;
      ++dots;
    }
    return dots;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

void MusicParser::Reset() {
  tempo_ = 120;
  length_ = 4;
  octave_ = 4;
  articulation_ = 7;
  background_ = false;
}

std::vector<MusicEntry> MusicParser::Parse(std::string_view music) {
  std::vector<MusicEntry> out;
  Cursor in(music);

  auto units = [&](int length, int dots) {
    // A minute holds 24000 units and a whole note four beats, hence 96000. T120 with L4 gives
    // 96000 / 480 = 200 units, half a second; one dot makes it 300, two make it 450.
    int u = 96000 / (tempo_ * length);
    for (int i = 0; i < dots && u < kLongestUnits; ++i) {
      u = static_cast<int>(std::min(std::floor(1.5 * u), double{kLongestUnits}));
    }
    return u;
  };
  auto rest = [&](int length, int dots) {
    int u = units(length, dots);
    if (u > 0) out.push_back({0, u});
  };
  auto note = [&](int number, int length, int dots) {
    int u = units(length, dots);
    // Normal articulation splits 200 units into 175 sounding and a gap of 25. Both divisions round
    // down: 6 units give 5 sounding and no gap entry.
    int sounding = std::max(1, articulation_ * u / 8);
    int gap = (8 - articulation_) * u / 8;
    out.push_back({NoteFrequency(number), sounding});
    if (gap > 0) out.push_back({0, gap});
  };
  auto inRange = [](std::optional<int> n, int low, int high) {
    return n && *n >= low && *n <= high;
  };

  for (char c = in.Next(); c != 0; c = in.Next()) {
    switch (c) {
      case 'T': {
        // A missing or out-of-range number leaves the setting as it was, as with L and O below.
        auto n = in.Number();
        if (inRange(n, 32, 255)) tempo_ = *n;
        break;
      }
      case 'L': {
        auto n = in.Number();
        if (inRange(n, 1, 64)) length_ = *n;
        break;
      }
      case 'O': {
        auto n = in.Number();
        if (inRange(n, 0, 6)) octave_ = *n;
        break;
      }
      case '>':
        if (octave_ < 6) ++octave_;
        break;
      case '<':
        if (octave_ > 0) --octave_;
        break;
      case 'M': {
        // The letter after M is consumed whatever it is, so an unknown mode such as "MA" does not
        // play an A.
        char mode = in.Next();
        if (mode == 'N') articulation_ = 7;
        if (mode == 'L') articulation_ = 8;
        if (mode == 'S') articulation_ = 6;
        if (mode == 'B') background_ = true;
        if (mode == 'F') background_ = false;
        break;
      }
      case 'P': {
        auto n = in.Number();
        int dots = in.Dots();
        if (inRange(n, 1, 64)) rest(*n, dots);
        break;
      }
      case 'N': {
        auto n = in.Number();
        int dots = in.Dots();
        if (!inRange(n, 0, 84)) break;
        if (*n == 0) {
          rest(length_, dots);
        } else {
          // N counts from 1 because N0 is a rest, so 1 to 84 become notes 0 to 83.
          note(*n - 1, length_, dots);
        }
        break;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        int number = 12 * octave_ + LetterSemitone(c);
        char accidental = in.Peek();
        if (accidental == '#' || accidental == '+') {
          in.Next();
          ++number;
        } else if (accidental == '-') {
          in.Next();
          --number;
        }
        auto n = in.Number();
        int length = inRange(n, 1, 64) ? *n : length_;
        // A bad length drops the whole note; dots after it then reach the main loop, which skips
        // them.
        if (n && !inRange(n, 1, 64)) break;
        int dots = in.Dots();
        // C- in octave 0 gives -1 and B+ in octave 6 gives 84; such notes add no entry, not even a
        // rest.
        if (number >= kLowestNote && number <= kHighestNote) note(number, length, dots);
        break;
      }
      default: break;  // not a command of the notation: skipped
    }
  }
  return out;
}

int ToneQueue::Pending() {
  MonoTime now = machine_.Now();
  while (!ends_.empty() && ends_.front() <= now) ends_.pop_front();
  return static_cast<int>(ends_.size());
}

void ToneQueue::Play(std::string_view music) {
  std::vector<MusicEntry> entries = parser_.Parse(music);
  // Read after parsing, so the last MB or MF in the string decides for all of it.
  bool background = parser_.Background();
  std::size_t next = 0;
  while (next < entries.size()) {
    if (background && Pending() >= kToneQueueEntries) {
      // Full: wait until everything left of this string fits.
      std::size_t left = entries.size() - next;
      std::size_t room = std::min<std::size_t>(left, kToneQueueEntries);
      // With 32 queued and 10 left, mustEnd is 32 - (32 - 10) = 10: the tenth end time frees
      // enough room. With 40 left, room is 32 and the whole queue must drain first.
      std::size_t mustEnd = ends_.size() - (kToneQueueEntries - room);
      keyboard_.Sleep(ends_[mustEnd - 1]);
      continue;
    }
    const MusicEntry& e = entries[next++];
    // Starts when the previous entry ends, or now if the queue has run dry, which also keeps ends_
    // in ascending order for Pending.
    MonoTime start = std::max(tail_, machine_.Now());
    MonoTime micros = e.units * kMicrosPerUnit;
    // A gap sends nothing to the machine; it just moves tail_ on, which delays the next tone.
    if (e.frequency > 0) machine_.Sound(Tone{e.frequency, micros}, start);
    tail_ = start + micros;
    ends_.push_back(tail_);
  }
  if (!background && tail_ > machine_.Now()) keyboard_.Sleep(tail_);
}

}  // namespace bravello
