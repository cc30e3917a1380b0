/*
 * Turns the terminal's byte stream into key events and terminal replies. Feed appends to buf_, and
 * Decode walks it with ParseAt, whose helpers answer with a Step: how many bytes they took, or
 * that the key is unfinished. An unfinished tail stays in buf_ until more bytes come or Expire
 * settles it. Finished keys go to keys_ through EmitReported or EmitPlain and replies to replies_,
 * and both queues are drained in order of arrival. A caller feeds bytes, takes keys and replies,
 * and calls Expire once Deadline has passed.
 */
#include "platform/real/key_decoder.h"

#include "platform/cp437.h"
#include "platform/real/csi_params.h"
#include "platform/real/key_map.h"

namespace bravello {

namespace {

using namespace keymap;

constexpr std::uint8_t kEsc = 0x1B;
// Longer sequences are garbage: they are dropped to their end.
constexpr std::size_t kMaxSequence = 128;

// The private marker that begins the parameters of a CSI: replies and reports carry one.
bool IsCsiMarker(char c) { return c == '<' || c == '=' || c == '>' || c == '?'; }

// The numbering skips 16 and 22, so the offset changes on the way: 15 is F5 (15 - 10), 17 is F6
// (17 - 11), and 23 is F11. Home and End have two numbers each, as terminals differ.
std::optional<KeyEvent> TildeKey(int n, std::uint8_t s) {
  using namespace scan;
  switch (n) {
    case 1:
    case 7: return Navigation(kHome, s);
    case 2: return Navigation(kIns, s);
    case 3: return Navigation(kDel, s);
    case 4:
    case 8: return Navigation(kEnd, s);
    case 5: return Navigation(kPgUp, s);
    case 6: return Navigation(kPgDn, s);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return Function(n - 10, s);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return Function(n - 11, s);
    case 23: return Function(11, s);
    case 24: return Function(12, s);
    default: return std::nullopt;  // paste brackets, F13 and up
  }
}

// The keys of final letters A-D, H, F (cursor block) and P-S (F1-F4).
std::optional<KeyEvent> LetterKey(char f, std::uint8_t s) {
  using namespace scan;
  switch (f) {
    case 'A': return Navigation(kUp, s);
    case 'B': return Navigation(kDown, s);
    case 'C': return Navigation(kRight, s);
    case 'D': return Navigation(kLeft, s);
    case 'H': return Navigation(kHome, s);
    case 'F': return Navigation(kEnd, s);
    case 'P':
    case 'Q':
    case 'R':
    // The letters run on from P, so 'R' gives F3.
    case 'S': return Function(f - 'P' + 1, s);
    default: return std::nullopt;
  }
}

// rxvt's lower-case cursor letters (Shift with CSI, Ctrl with SS3).
std::optional<KeyEvent> RxvtArrow(char f, std::uint8_t s) {
  // Without this range check another small letter would pass as its capital: 'h' would become 'H'
  // and act as Home.
  if (f < 'a' || f > 'd') return std::nullopt;
  return LetterKey(static_cast<char>(f - 'a' + 'A'), s);
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, MonoTime now) {
  if (bytes.empty()) return;
  buf_.append(bytes);
  // The wait counts from the newest bytes, so a slow sequence is not cut off while it still makes
  // progress.
  lastByte_ = now;
  Decode(false);
}

void KeyDecoder::Expire(MonoTime now) {
  // buf_ may be empty while an over-long sequence is still being dropped, so discard_ has to be
  // checked too.
  if (buf_.empty() && discard_ == Discard::kNone) return;
  if (now - lastByte_ < kEscWait) return;
  // Dropping ends here, before the decoding, so that keys typed after the pause are not swallowed
  // as the rest of the old sequence. An Esc held back as the possible end of a string then becomes
  // a key.
  discard_ = Discard::kNone;
  Decode(true);
}

MonoTime KeyDecoder::Deadline() const {
  if (buf_.empty() && discard_ == Discard::kNone) return kForever;
  return lastByte_ + kEscWait;
}

std::optional<KeyEvent> KeyDecoder::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  KeyEvent k = keys_.front();
  keys_.pop_front();
  return k;
}

std::optional<TerminalReply> KeyDecoder::TakeReply() {
  if (replies_.empty()) return std::nullopt;
  TerminalReply r = replies_.front();
  replies_.pop_front();
  return r;
}

void KeyDecoder::SetLockReports(bool on) {
  lockReports_ = on;
  // Otherwise EmitPlain would go on adding the last reported Caps Lock or Num Lock to keys.
  if (!on) locks_ = 0;
}

// Reads from p and erases the consumed bytes only at the end, so positions and views into buf_
// hold during the loop. Each Step must take at least one byte or ask for more, or the loop would
// not end.
void KeyDecoder::Decode(bool expired) {
  std::size_t p = 0;
  while (p < buf_.size()) {
    if (discard_ == Discard::kString) {
      const std::size_t end = SkipString(p).end;
      if (end == std::string::npos) {  // the string goes on, or an Esc may begin its end
        // All but a last Esc is dropped. The Esc stays because the next bytes may bring the
        // backslash that makes it a terminator.
        p = buf_.size() - (buf_.back() == '\x1b' ? 1 : 0);
        break;
      }
      discard_ = Discard::kNone;
      p = end;
      continue;
    }
    if (discard_ == Discard::kSequence) {
      auto b = static_cast<std::uint8_t>(buf_[p]);
      // Parameter and intermediate bytes belong to the dropped sequence. Anything else ends it,
      // but only a final byte goes with it: an Esc or a control byte is decoded afresh.
      if (b >= 0x20 && b <= 0x3F) {
        ++p;
        continue;
      }
      discard_ = Discard::kNone;
      if (b >= 0x40 && b <= 0x7E) ++p;  // the final byte of the dropped sequence
      continue;
    }
    Step st = ParseAt(p);
    if (st.more) {
      if (!expired) break;
      // SettlePartial deals with the whole tail at once, so nothing of it is left to parse.
      SettlePartial(p);
      p = buf_.size();
      break;
    }
    p += st.used;
  }
  buf_.erase(0, p);
}

KeyDecoder::Step KeyDecoder::ParseAt(std::size_t p) {
  // The cast matters where char is signed: bytes from 0x80 up would compare as negative.
  auto b = static_cast<std::uint8_t>(buf_[p]);
  if (b == kEsc) return ParseEscape(p);
  if (b < 0x20 || b == 0x7F) {
    EmitPlain(ControlByte(b));
    return {1};
  }
  if (b < 0x80) {
    EmitPlain(CharKey(b));
    return {1};
  }
  return ParseUtf8(p, true);
}

KeyDecoder::Step KeyDecoder::ParseEscape(std::size_t p) {
  const std::size_t n = buf_.size();
  if (p + 1 >= n) return {0, true};
  auto c = static_cast<std::uint8_t>(buf_[p + 1]);
  if (c == '[') return ParseCsi(p, 0);
  if (c == 'O') return ParseSs3(p, 0);
  // The condition keeps Alt+Shift+P and Alt+] usable: without awaited replies they fall through to
  // EscPrefixed below.
  if ((c == 'P' || c == ']') && ExpectsReplies()) return ParseString(p);
  if (c == kEsc) {
    // Esc Esc [ ... is Alt plus a key in rxvt's form; otherwise the first Esc is a key. A CSI
    // with a marker is a reply or a report, never a key: the Esc before it was typed alone.
    if (p + 2 >= n) return {0, true};
    auto d = buf_[p + 2];
    if (d == '[') {
      if (p + 3 >= n) return {0, true};
      if (IsCsiMarker(buf_[p + 3])) {
        EmitPlain(Escape(0));
        return {1};
      }
    }
    if (d == '[' || d == 'O') {
      // Parsing starts at the second Esc with Alt as the extra modifier, and the first Esc is
      // counted afterwards. Esc Esc [ A is Alt+Up: three bytes from ParseCsi and one more. When
      // unfinished, nothing is consumed, so the first Esc is still there when the rest arrives.
      Step st = d == '[' ? ParseCsi(p + 1, shift::kAlt) : ParseSs3(p + 1, shift::kAlt);
      if (st.more) return st;
      return {st.used + 1};
    }
    // Only the first Esc is taken, as the second may begin a key of its own.
    EmitPlain(Escape(0));
    return {1};
  }
  if (c >= 0x80) {
    // Alt with a character outside ASCII has no PC key: dropped whole.
    Step st = ParseUtf8(p + 1, false);
    if (st.more) return st;
    return {st.used + 1};
  }
  EmitPlain(EscPrefixed(c));
  return {2};
}

// Reads Esc [, an optional marker, parameters, intermediates and the final byte, with q moving
// over each part in turn. The bits in extra are added to the modifiers the sequence itself
// reports.
KeyDecoder::Step KeyDecoder::ParseCsi(std::size_t p, std::uint8_t extra) {
  const std::size_t n = buf_.size();
  std::size_t q = p + 2;
  if (q >= n) return {0, true};
  if (buf_[q] == '[') {  // the Linux console's F1-F5
    if (q + 1 >= n) return {0, true};
    char f = buf_[q + 1];
    // Not a final byte: the three bytes before it are dropped and it is parsed anew.
    if (f < 0x40 || f > 0x7E) return {q + 1 - p};
    if (f >= 'A' && f <= 'E') EmitReported(Function(f - 'A' + 1, extra));
    return {q + 2 - p};
  }
  char marker = 0;
  if (IsCsiMarker(buf_[q])) marker = buf_[q++];
  const std::size_t paramsBegin = q;
  while (q < n && buf_[q] >= 0x30 && buf_[q] <= 0x3F) ++q;
  const std::size_t paramsEnd = q;
  // rxvt ends a Shift+key sequence with '$', elsewhere an intermediate byte.
  while (q < n && buf_[q] >= 0x20 && buf_[q] <= 0x2F && !(buf_[q] == '$' && marker == 0)) ++q;
  // Checked before asking for more bytes, so that an endless run of parameters cannot make buf_
  // grow without limit. Decode drops what follows.
  if (q - p > kMaxSequence) {
    discard_ = Discard::kSequence;
    return {q - p};
  }
  if (q >= n) return {0, true};
  char f = buf_[q];
  // The byte that breaks the sequence is not counted, so an Esc here still begins the next key.
  if ((f < 0x40 || f > 0x7E) && !(f == '$' && marker == 0)) return {q - p};  // broken: dropped
  std::string_view all(buf_);
  DispatchCsi(marker, all.substr(paramsBegin, paramsEnd - paramsBegin),
              all.substr(paramsEnd, q - paramsEnd), f, extra);
  return {q + 1 - p};
}

KeyDecoder::Step KeyDecoder::ParseSs3(std::size_t p, std::uint8_t extra) {
  const std::size_t n = buf_.size();
  std::size_t q = p + 2;
  if (q >= n) return {0, true};
  while (q < n && buf_[q] >= 0x30 && buf_[q] <= 0x3F) ++q;
  // The same limit as for a CSI, with the rest left to Decode.
  if (q - p > kMaxSequence) {
    discard_ = Discard::kSequence;
    return {q - p};
  }
  if (q >= n) return {0, true};
  char f = buf_[q];
  if (f < 0x40 || f > 0x7E) {
    if (q == p + 2) {  // Esc O and then a key: Alt+O
      EmitPlain(EscPrefixed('O'));
      return {2};
    }
    return {q - p};
  }
  DispatchSs3(std::string_view(buf_).substr(p + 2, q - p - 2), f, extra);
  return {q + 1 - p};
}

KeyDecoder::Step KeyDecoder::ParseUtf8(std::size_t p, bool keep) {
  const std::size_t n = buf_.size();
  auto b = static_cast<std::uint8_t>(buf_[p]);
  std::size_t len = 0;
  char32_t cp = 0;
  // C0, C1 and F5 upwards never begin valid UTF-8, so they are dropped as single bytes below.
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, cp = b & 0x07;
  } else {
    return {1};  // not the start of a character
  }
  for (std::size_t i = 1; i < len; ++i) {
    if (p + i >= n) return {0, true};
    auto c = static_cast<std::uint8_t>(buf_[p + i]);
    if ((c & 0xC0) != 0x80) return {i};  // broken: the byte starts anew
    cp = (cp << 6) | (c & 0x3F);
  }
  // A longer form than the character needs is refused: E0 80 80 would give 0 from three bytes.
  // Such characters, surrogates and values past 10FFFF are consumed whole and type nothing.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {len};
  if (!keep) return {len};
  // U+0081 becomes 0x01 and so Ctrl+Alt+A.
  if (cp >= 0x80 && cp <= 0x9F) {
    // Eight-bit Meta (xterm's default): Ctrl+Alt+letter comes as the control code with the
    // eighth bit set, which no keyboard types as text.
    EmitPlain(EscPrefixed(static_cast<std::uint8_t>(cp - 0x80)));
  } else if (std::optional<std::uint8_t> ch = UnicodeToCp437(cp)) {
    EmitPlain(CharKey(*ch));
  }
  return {len};
}

// Only the pause tells these keys from the beginning of a sequence: Esc [ is Alt+[ and Esc O is
// Alt+Shift+O once nothing follows.
void KeyDecoder::SettlePartial(std::size_t p) {
  std::string_view rest = std::string_view(buf_).substr(p);
  if (rest == "\x1b") {
    EmitPlain(Escape(0));
  } else if (rest == "\x1b\x1b") {
    EmitPlain(Escape(0));
    EmitPlain(Escape(0));
  } else if (rest == "\x1b[" || rest == "\x1bO") {
    EmitPlain(EscPrefixed(static_cast<std::uint8_t>(rest[1])));
  }
  // Anything else unfinished is dropped.
}

void KeyDecoder::EmitReported(std::optional<KeyEvent> key) {
  if (!key) return;
  // The report replaces the old state, so a sequence without lock bits also clears locks_.
  if (lockReports_) locks_ = key->shift & shift::kLocks;
  keys_.push_back(*key);
}

void KeyDecoder::EmitPlain(std::optional<KeyEvent> key) {
  if (!key) return;
  key->shift |= locks_;
  keys_.push_back(*key);
}

void KeyDecoder::DispatchCsi(char marker, std::string_view params, std::string_view intermediates,
                             char final, std::uint8_t extra) {
  // Replies leave first, or CSI ? 1 u would be read as a key.
  if (marker == '?') {
    DispatchCsiReply(params, intermediates, final);
    return;
  }
  const Params P = ParseParams(params);
  if (marker != 0 || !intermediates.empty()) return;  // mouse reports, other replies
  if (P.Get(1, 1) == 3) return;                       // a key release
  std::uint8_t s = static_cast<std::uint8_t>(ShiftFromModifier(P.Get(1)) | extra);
  switch (final) {
    case 'Z': EmitReported(Tab(static_cast<std::uint8_t>(s | shift::kLeftShift))); return;
    case 'u':
      EmitReported(Codepoint(static_cast<char32_t>(P.Get(0)), static_cast<char32_t>(P.Get(0, 1)),
                             static_cast<char32_t>(P.Get(2)), s));
      return;
    case '~':
    case '^':
    case '@':
    case '$': {
      const int n = P.Get(0);
      // The character code is in the third parameter here: 27;5;99 is Ctrl (5) with c (99), which
      // Codepoint turns into Break.
      if (final == '~' && n == 27) {  // xterm's modifyOtherKeys: CSI 27 ; modifier ; code ~
        auto s2 = static_cast<std::uint8_t>(ShiftFromModifier(P.Get(1)) | extra);
        EmitReported(Codepoint(static_cast<char32_t>(P.Get(2)), 0, 0, s2));
        return;
      }
      // rxvt tells the modifier by the final byte: CSI 5 ^ is Ctrl+PgUp and CSI 5 $ is Shift+PgUp.
      if (final == '^') s |= shift::kCtrl;
      if (final == '$') s |= shift::kLeftShift;
      if (final == '@') s |= shift::kCtrl | shift::kLeftShift;
      EmitReported(TildeKey(n, s));
      return;
    }
    default: break;
  }
  if (final >= 'a' && final <= 'd') {
    if (P.count == 0)
      EmitReported(RxvtArrow(final, static_cast<std::uint8_t>(s | shift::kLeftShift)));
    return;
  }
  EmitReported(LetterKey(final, s));
}

void KeyDecoder::DispatchSs3(std::string_view params, char final, std::uint8_t extra) {
  const Params P = ParseParams(params);
  // The modifier may stand alone or come second: Esc O 5 P and Esc O 1 ; 5 P are both Ctrl+F1.
  const int modifier = P.count >= 2 ? P.Get(1) : P.Get(0);
  auto s = static_cast<std::uint8_t>(ShiftFromModifier(modifier) | extra);
  if (final >= 'a' && final <= 'd') {
    EmitReported(RxvtArrow(final, static_cast<std::uint8_t>(s | shift::kCtrl)));
    return;
  }
  if (final == 'M') {
    EmitReported(Enter(s));
    return;
  }
  // The keypad in application mode.
  if (final >= 'p' && final <= 'y') {
    // 'p' to 'y' are the digits 0 to 9 in order, so 'w' types 7.
    EmitReported(CharKey(static_cast<std::uint8_t>('0' + (final - 'p')), s));
    return;
  }
  switch (final) {
    case 'j': EmitReported(CharKey('*', s)); return;
    case 'k': EmitReported(CharKey('+', s)); return;
    case 'l': EmitReported(CharKey(',', s)); return;
    case 'm': EmitReported(CharKey('-', s)); return;
    case 'n': EmitReported(CharKey('.', s)); return;
    case 'o': EmitReported(CharKey('/', s)); return;
    case 'X': EmitReported(CharKey('=', s)); return;
    default: break;
  }
  // What is left are the cursor keys and F1-F4, which share their letters with the CSI forms.
  EmitReported(LetterKey(final, s));
}

}  // namespace bravello
