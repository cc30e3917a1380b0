// Terminal input to the system's keys: legacy VT/xterm/rxvt/Linux console sequences, xterm's
// modifier parameters and modifyOtherKeys, CSI u and the progressive keyboard enhancement,
// Esc-prefixed and eight-bit Meta keys, UTF-8 text, and the terminal's replies to the start-up
// queries.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/machine.h"

namespace bravello {

// A reply of the terminal to a query.
struct TerminalReply {
  enum class Kind {
    kKeyboardFlags,     // CSI ? flags u: the keyboard enhancement is there
    kDeviceAttributes,  // CSI ? ... c: the primary device attributes, the end of the replies
    kMode,              // CSI ? mode ; state $ y: the state of a private mode
    kVersion,           // DCS > | text ST: the terminal's name and version (XTVERSION)
    kStatusString,      // DCS 1 $ r text ST: a setting asked for by DECRQSS
    kColour,            // OSC 4 ; mode ; text ST: palette entry `mode` is colour `text`
  };
  Kind kind = Kind::kDeviceAttributes;
  int mode = 0;
  int value = 0;
  std::string text;
  friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

class KeyDecoder {
 public:
  // How long the terminal may pause inside the bytes of one key; a lone Esc is Esc after it.
  static constexpr MonoTime kEscWait = 30'000;

  // Bytes read from the terminal at `now`.
  void Feed(std::string_view bytes, MonoTime now);
  // Settles an unfinished key whose last byte came kEscWait or more before `now`: a lone Esc
  // becomes Esc, anything else unfinished is dropped. Only for when the terminal has no byte
  // waiting: bytes read late, because the program was busy, still finish the key they belong to.
  void Expire(MonoTime now);
  // When Expire has something to settle; kForever when nothing waits.
  [[nodiscard]] MonoTime Deadline() const;

  std::optional<KeyEvent> TakeKey();
  std::optional<TerminalReply> TakeReply();

  // While the keyboard enhancement reports lock states, keys that come without a report
  // take the last lock states reported.
  void SetLockReports(bool on);
  // While the start-up queries wait for their answers, Esc P and Esc ] begin the terminal's
  // string replies (DCS, OSC); at other times they are Alt+Shift+P and Alt+]. Each call with
  // true awaits one more round of answers (a program the suite handed over to may still get
  // those to its predecessor's queries); the primary device attributes, which every terminal
  // answers last, end a round, and false ends them all.
  void ExpectReplies(bool on) { awaitedRounds_ = on ? awaitedRounds_ + 1 : 0; }
  [[nodiscard]] bool ExpectsReplies() const { return awaitedRounds_ > 0; }
  [[nodiscard]] std::uint8_t Locks() const { return locks_; }

 private:
  struct Step {
    std::size_t used = 0;  // bytes consumed
    bool more = false;     // the bytes from here on are an unfinished key
  };

  void Decode(bool expired);
  Step ParseAt(std::size_t p);
  Step ParseEscape(std::size_t p);
  Step ParseCsi(std::size_t p, std::uint8_t extra);
  Step ParseSs3(std::size_t p, std::uint8_t extra);
  Step ParseUtf8(std::size_t p, bool keep);
  struct StringEnd {
    std::size_t end = 0;         // after the string; npos while it is unfinished
    std::size_t terminator = 0;  // its terminator's length; 0 when an Esc cut it off
  };
  Step ParseString(std::size_t p);
  [[nodiscard]] StringEnd SkipString(std::size_t p) const;
  void SettlePartial(std::size_t p);

  // A key from a sequence whose modifiers report the lock states (or their absence).
  void EmitReported(std::optional<KeyEvent> key);
  // A key from bytes that carry no lock states.
  void EmitPlain(std::optional<KeyEvent> key);
  void DispatchCsi(char marker, std::string_view params, std::string_view intermediates, char final,
                   std::uint8_t extra);
  void DispatchSs3(std::string_view params, char final, std::uint8_t extra);
  void DispatchCsiReply(std::string_view params, std::string_view intermediates, char final);
  void DispatchString(char kind, std::string_view body);

  std::string buf_;
  MonoTime lastByte_ = 0;  // when the bytes of an unfinished key last came
  // Inside an over-long sequence or string reply, dropping it to its end.
  enum class Discard { kNone, kSequence, kString };
  Discard discard_ = Discard::kNone;
  bool lockReports_ = false;
  int awaitedRounds_ = 0;
  std::uint8_t locks_ = 0;
  std::deque<KeyEvent> keys_;
  std::deque<TerminalReply> replies_;
};

}  // namespace bravello
