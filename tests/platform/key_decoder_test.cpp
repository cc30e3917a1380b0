/*
 * Checks KeyDecoder by feeding it byte strings under clock times the tests make up, then comparing
 * the keys and replies it queues with what is expected. Most tests go through Decode, which feeds,
 * lets the wait run out and drains the keys; the timing tests call Feed, Expire and Deadline
 * themselves, because there the order and moment of the calls is the subject. One table of forms
 * is run whole, cut into pieces and joined into a single read. The reply tests first tell the
 * decoder to expect answers, since that changes how the same bytes are read. The last two tests
 * use random input from fixed seeds, so a failure can be repeated.
 */
#include "platform/real/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "key_text.h"
#include "vt_model.h"

namespace bravello::test {

namespace {

// Makes a byte string readable in failure messages: ESC [ A comes out as "ESC [A". The loop
// variable is unsigned so that bytes from 0x80 up compare as large values and print as two hex
// digits, which a negative char would not.
std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC ";
    } else if (c < 0x20 || c >= 0x7F) {
      // Backslash, x, two digits and the blank make five characters, six with the terminator, so
      // eight bytes are enough for any value of c.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x ", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Feeds the bytes in pieces of `piece` bytes (0: all at once), lets the Esc wait pass, and
// returns every key.
std::vector<KeyEvent> Decode(KeyDecoder& d, std::string_view bytes, std::size_t piece = 0) {
  // The clock starts at the same value on every call, even with a decoder that has been used
  // before. That works because each call lets its own wait run out before it returns, so no
  // pending bytes are left to be measured against the earlier time.
  MonoTime t = 1'000'000;
  // A step of 0 would never move the loop forward, so it becomes the whole length and the loop
  // runs once. With empty input the loop does not run at all, and only Expire and the draining
  // happen.
  if (piece == 0) piece = bytes.size() == 0 ? 1 : bytes.size();
  for (std::size_t i = 0; i < bytes.size(); i += piece) {
    // substr stops at the end of the input, so the last piece may be shorter: three bytes in
    // pieces of two are read as two and one.
    d.Feed(bytes.substr(i, piece), t);
    t += 1000;  // 1 ms between reads: well inside the Esc wait
  }
  // By now t lies 1 ms past the last read, so this moment is 1 ms beyond a deadline counted from
  // the last byte. Whatever is still unfinished gets settled here, such as a lone Esc becoming the
  // Esc key.
  d.Expire(t + KeyDecoder::kEscWait);
  // Only the keys are drained. Replies stay in the decoder, so a test can call Decode first and
  // collect them afterwards.
  std::vector<KeyEvent> keys;
  while (std::optional<KeyEvent> k = d.TakeKey()) keys.push_back(*k);
  return keys;
}

// Uses a new decoder for each call, so no lock state, awaited reply or half-read sequence passes
// from one check to the next.
std::vector<KeyEvent> Decode(std::string_view bytes, std::size_t piece = 0) {
  KeyDecoder d;
  return Decode(d, bytes, piece);
}

struct Case {
  const char* what;
  // A std::string and not a plain pointer, because the NUL row consists of one zero byte, which a
  // C string would take for its end.
  std::string bytes;
  // In order of arrival, each as character, scan code and shift state. An empty list is an
  // expectation too: the bytes must be taken in without giving any key.
  std::vector<KeyEvent> keys;
};

// Every form a terminal sends, with the keys and shift states the system sees.
const std::vector<Case>& Table() {
  using namespace scan;
  // The modifier number in a sequence is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Caps Lock
  // 64, Num Lock 128. So 5 is Ctrl, 7 is Ctrl+Alt, and 135 is 1 + 128 + 4 + 2, Ctrl+Alt with Num
  // Lock. Where a hex escape is followed by a character that is itself a hex digit, the literal
  // must be split, as in Alt+1: a \x escape takes in every hex digit after it. The row order
  // matters as well, since AllFormsInOneRead joins the rows as they stand.
  static const std::vector<Case> table = {
      {"letter", "a", {CharKey('a')}},
      {"capital", "Q", {CharKey('Q')}},
      {"digit and blank", "1 ", {CharKey('1'), CharKey(' ')}},
      {"Enter", "\r", {K{13, 28, 0}}},
      {"Tab", "\t", {K{9, 15, 0}}},
      {"Backspace DEL", "\x7f", {K{8, 14, 0}}},
      {"Backspace BS", "\x08", {K{8, 14, 0}}},
      {"Ctrl+C is Break", "\x03", {ExtKey(kScrollLock, kCtrl)}},
      {"Ctrl+A", "\x01", {K{1, 30, kCtrl}}},
      {"Ctrl+Z", "\x1a", {K{26, 44, kCtrl}}},
      {"Ctrl+\\", "\x1c", {K{28, 43, kCtrl}}},
      {"lone Esc", "\x1b", {K{27, 1, 0}}},
      {"Esc Esc", "\x1b\x1b", {K{27, 1, 0}, K{27, 1, 0}}},
      // Cursor block: CSI, SS3 (application mode), with xterm modifiers.
      {"Up", "\x1b[A", {ExtKey(kUp)}},
      {"Down", "\x1b[B", {ExtKey(kDown)}},
      {"Right", "\x1b[C", {ExtKey(kRight)}},
      {"Left", "\x1b[D", {ExtKey(kLeft)}},
      {"Home CSI H", "\x1b[H", {ExtKey(kHome)}},
      {"End CSI F", "\x1b[F", {ExtKey(kEnd)}},
      {"Up SS3", "\x1bOA", {ExtKey(kUp)}},
      {"Home SS3", "\x1bOH", {ExtKey(kHome)}},
      {"End SS3", "\x1bOF", {ExtKey(kEnd)}},
      {"Ctrl+Left", "\x1b[1;5D", {ExtKey(kCtrlLeft, kCtrl)}},
      {"Ctrl+Right", "\x1b[1;5C", {ExtKey(kCtrlRight, kCtrl)}},
      {"Ctrl+Home", "\x1b[1;5H", {ExtKey(kCtrlHome, kCtrl)}},
      {"Ctrl+End", "\x1b[1;5F", {ExtKey(kCtrlEnd, kCtrl)}},
      {"Shift+Up", "\x1b[1;2A", {ExtKey(kUp, kShift)}},
      {"Alt+Down", "\x1b[1;3B", {ExtKey(kDown, kAlt)}},
      // Editing block in its CSI ~ forms (xterm, VT220, rxvt, Linux console).
      {"Home 1~", "\x1b[1~", {ExtKey(kHome)}},
      {"Ins", "\x1b[2~", {ExtKey(kIns)}},
      {"Del", "\x1b[3~", {ExtKey(kDel)}},
      {"End 4~", "\x1b[4~", {ExtKey(kEnd)}},
      {"PgUp", "\x1b[5~", {ExtKey(kPgUp)}},
      {"PgDn", "\x1b[6~", {ExtKey(kPgDn)}},
      {"Home rxvt 7~", "\x1b[7~", {ExtKey(kHome)}},
      {"End rxvt 8~", "\x1b[8~", {ExtKey(kEnd)}},
      {"Ctrl+PgUp", "\x1b[5;5~", {ExtKey(kCtrlPgUp, kCtrl)}},
      {"Ctrl+PgDn", "\x1b[6;5~", {ExtKey(kCtrlPgDn, kCtrl)}},
      {"Ctrl+Alt+Del", "\x1b[3;7~", {ExtKey(kDel, kCtrl | kAlt)}},
      {"Ctrl+Alt+Ins", "\x1b[2;7~", {ExtKey(kIns, kCtrl | kAlt)}},
      {"rxvt Ctrl+PgUp", "\x1b[5^", {ExtKey(kCtrlPgUp, kCtrl)}},
      {"rxvt Shift+Del", "\x1b[3$", {ExtKey(kDel, kShift)}},
      {"rxvt Ctrl+Shift+Ins", "\x1b[2@", {ExtKey(kIns, kCtrl | kShift)}},
      {"rxvt Shift+Up", "\x1b[a", {ExtKey(kUp, kShift)}},
      {"rxvt Ctrl+Left", "\x1bOd", {ExtKey(kCtrlLeft, kCtrl)}},
      // Function keys.
      {"F1 SS3", "\x1bOP", {ExtKey(kF1)}},
      {"F2 SS3", "\x1bOQ", {ExtKey(kF2)}},
      {"F3 SS3", "\x1bOR", {ExtKey(61)}},
      {"F4 SS3", "\x1bOS", {ExtKey(62)}},
      {"F1 VT220", "\x1b[11~", {ExtKey(kF1)}},
      {"F2 VT220", "\x1b[12~", {ExtKey(kF2)}},
      {"F5", "\x1b[15~", {ExtKey(63)}},
      {"F6", "\x1b[17~", {ExtKey(64)}},
      {"F9", "\x1b[20~", {ExtKey(67)}},
      {"F10", "\x1b[21~", {ExtKey(kF10)}},
      {"F11", "\x1b[23~", {ExtKey(kF11)}},
      {"F12", "\x1b[24~", {ExtKey(kF12)}},
      {"F1 Linux console", "\x1b[[A", {ExtKey(kF1)}},
      {"F5 Linux console", "\x1b[[E", {ExtKey(63)}},
      {"Alt+F1", "\x1b[1;3P", {ExtKey(kAltF1, kAlt)}},
      {"Shift+F2", "\x1b[1;2Q", {ExtKey(kShiftF1 + 1, kShift)}},
      {"Ctrl+F10", "\x1b[21;5~", {ExtKey(kCtrlF1 + 9, kCtrl)}},
      {"Alt+F10", "\x1b[21;3~", {ExtKey(kAltF1 + 9, kAlt)}},
      {"Ctrl+Alt+F1 takes Alt's code", "\x1b[1;7P", {ExtKey(kAltF1, kCtrl | kAlt)}},
      {"Shift+F1 old SS3 form", "\x1bO2P", {ExtKey(kShiftF1, kShift)}},
      {"Shift+Tab", "\x1b[Z", {ExtKey(kShiftTab, kShift)}},
      // Esc-prefixed Alt and Ctrl+Alt.
      {"Alt+M", "\x1bm", {ExtKey(50, kAlt)}},
      {"Alt+Shift+M", "\x1bM", {ExtKey(50, kAlt | kShift)}},
      {"Alt+1",
       "\x1b"
       "1",
       {ExtKey(kAlt1, kAlt)}},
      {"Alt+0",
       "\x1b"
       "0",
       {ExtKey(kAlt1 + 9, kAlt)}},
      {"Alt+-", "\x1b-", {ExtKey(130, kAlt)}},
      {"Ctrl+Alt+M as tmux sends it", "\x1b\r", {ExtKey(50, kCtrl | kAlt)}},
      {"Ctrl+Alt+A", "\x1b\x01", {ExtKey(30, kCtrl | kAlt)}},
      {"Alt+Backspace", "\x1b\x7f", {ExtKey(14, kAlt)}},
      {"Esc [ waiting alone is Alt+[", "\x1b[", {ExtKey(26, kAlt)}},
      {"Esc O waiting alone is Alt+Shift+O", "\x1bO", {ExtKey(24, kAlt | kShift)}},
      {"Alt+Shift+O then Enter", "\x1bO\r", {ExtKey(24, kAlt | kShift), K{13, 28, 0}}},
      {"Alt+Up in rxvt's Esc Esc form", "\x1b\x1b[A", {ExtKey(kUp, kAlt)}},
      {"Esc then a letter typed apart is handled by the wait",
       "\x1b"
       "\x1b"
       "x",
       {K{27, 1, 0}, ExtKey(45, kAlt)}},
      // CSI u and xterm's modifyOtherKeys.
      {"CSI u Ctrl+Alt+M", "\x1b[109;7u", {ExtKey(50, kCtrl | kAlt)}},
      {"modifyOtherKeys Ctrl+Alt+M", "\x1b[27;7;109~", {ExtKey(50, kCtrl | kAlt)}},
      {"CSI u Ctrl+C is Break", "\x1b[99;5u", {ExtKey(kScrollLock, kCtrl)}},
      {"CSI u Ctrl+I", "\x1b[105;5u", {K{9, 23, kCtrl}}},
      {"CSI u Enter", "\x1b[13u", {K{13, 28, 0}}},
      {"CSI u Esc", "\x1b[27u", {K{27, 1, 0}}},
      {"CSI u Shift+Tab", "\x1b[9;2u", {ExtKey(kShiftTab, kShift)}},
      {"CSI u shifted letter by its alternate", "\x1b[97:65;2u", {CharKey('A', kShift)}},
      {"CSI u letter with Caps Lock", "\x1b[97;65u", {CharKey('A', kCaps)}},
      {"CSI u text wins", "\x1b[97;65;65u", {CharKey('A', kCaps)}},
      {"CSI u Num Lock on keypad 1", "\x1b[57400;129;49u", {CharKey('1', kNum)}},
      {"CSI u keypad 1 without Num Lock is End", "\x1b[57400u", {ExtKey(kEnd)}},
      {"CSI u Ctrl+Alt+Del with Num Lock", "\x1b[3;135~", {ExtKey(kDel, kCtrl | kAlt | kNum)}},
      {"CSI u Ctrl+Pause is Break", "\x1b[57362;5u", {ExtKey(kScrollLock, kCtrl)}},
      {"CSI u release is ignored", "\x1b[97;1:3u", {}},
      {"CSI u modifier alone is ignored", "\x1b[57441;2u", {}},
      {"CSI u e acute", "\x1b[233u", {CharKey(0x82)}},
      // UTF-8 text.
      {"UTF-8 u umlaut", "\xc3\xbc", {CharKey(0x81)}},
      {"UTF-8 pound", "\xc2\xa3", {CharKey(0x9C)}},
      {"UTF-8 box corner", "\xe2\x95\x94", {CharKey(0xC9)}},
      {"UTF-8 without a code is ignored",
       "\xe2\x82\xac"
       "a",
       {CharKey('a')}},
      {"UTF-8 emoji is ignored",
       "\xf0\x9f\x98\x80"
       "b",
       {CharKey('b')}},
      {"broken UTF-8 is dropped",
       "\xc3"
       "a\xbc"
       "b",
       {CharKey('a'), CharKey('b')}},
      {"overlong UTF-8 is dropped",
       "\xc0\xaf\xe0\x80\xaf"
       "c",
       {CharKey('c')}},
      {"eight-bit Meta Ctrl+Alt+M (xterm's default)", "\xc2\x8d", {ExtKey(50, kCtrl | kAlt)}},
      {"eight-bit Meta Ctrl+Alt+A", "\xc2\x81", {ExtKey(30, kCtrl | kAlt)}},
      {"eight-bit Meta Alt+m is the text it types", "\xc3\xad", {CharKey(0xA1)}},
      {"Alt with UTF-8 is dropped whole",
       "\x1b\xc3\xbc"
       "d",
       {CharKey('d')}},
      // What is not a key.
      {"mouse report", "\x1b[<0;10;5M", {}},
      {"focus in", "\x1b[I", {}},
      {"paste brackets", "\x1b[200~x\x1b[201~", {CharKey('x')}},
      {"second device attributes", "\x1b[>1;10;0c", {}},
      {"unknown CSI", "\x1b[5;5z", {}},
      {"broken CSI keeps the key after it", "\x1b[1;\rq", {K{13, 28, 0}, CharKey('q')}},
      {"unfinished CSI is dropped", "\x1b[1;5", {}},
      {"NUL", std::string(1, '\0'), {}},
  };
  return table;
}

TEST(KeyDecoderTest, EveryForm) {
  for (const Case& c : Table()) {
    EXPECT_EQ(Show(Decode(c.bytes)), Show(c.keys)) << c.what << ": " << Escaped(c.bytes);
  }
}

// A read may end anywhere inside a key, and the result must not depend on where. The reads are 1
// ms apart, within the wait, so a cut sequence has to be held and continued.
TEST(KeyDecoderTest, EveryFormSplitAcrossReads) {
  for (const Case& c : Table()) {
    // Byte by byte, every Esc is the last byte of its read, so the decoder must not settle it as a
    // key merely because the read ended. Pairs move the cuts, for instance to just after ESC [.
    EXPECT_EQ(Show(Decode(c.bytes, 1)), Show(c.keys)) << c.what << " byte by byte";
    EXPECT_EQ(Show(Decode(c.bytes, 2)), Show(c.keys)) << c.what << " two at a time";
  }
}

TEST(KeyDecoderTest, AllFormsInOneRead) {
  std::string all;
  std::vector<KeyEvent> keys;
  // Every row needs at least one byte, because back() is undefined on an empty string.
  for (const Case& c : Table()) {
    // Forms that are only whole at the end of the input (a lone Esc, Esc [ alone, an
    // unfinished sequence) would join the next form.
    if (c.bytes.back() == '\x1b' || c.bytes == "\x1b[" || c.bytes == "\x1bO" ||
        c.bytes == "\x1b[1;5" || c.bytes.starts_with("\x1b\x1b")) {
      continue;
    }
    all += c.bytes;
    // Rows that expect no key add nothing here, yet their bytes are in the input. This shows that
    // a mouse report or an unknown sequence ends where it should and does not swallow the start of
    // the next form.
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  }
  EXPECT_EQ(Show(Decode(all)), Show(keys));
}

TEST(KeyDecoderTest, LoneEscWaitsAtMostTheEscWait) {
  // Times are in microseconds, so this holds the wait to 50 ms at most, the delay a user notices
  // after pressing Esc alone.
  static_assert(KeyDecoder::kEscWait <= 50'000);
  KeyDecoder d;
  d.Feed("\x1b", 0);
  EXPECT_EQ(d.Deadline(), KeyDecoder::kEscWait);
  // The limit is exact: one tick before the deadline the Esc is still open, and at the deadline
  // itself it becomes a key.
  d.Expire(KeyDecoder::kEscWait - 1);
  EXPECT_FALSE(d.TakeKey());
  d.Expire(KeyDecoder::kEscWait);
  EXPECT_EQ(d.TakeKey(), (K{27, 1, 0}));
  // kForever means that nothing is pending, so a caller has no time-out to wait for.
  EXPECT_EQ(d.Deadline(), kForever);
}

TEST(KeyDecoderTest, BytesWithinTheWaitAreOneKey) {
  KeyDecoder d;
  d.Feed("\x1b", 0);
  // One tick before the deadline the byte still joins the Esc. Byte 13 is Ctrl+M, and the Esc in
  // front adds Alt, hence scan code 50 with both states. The key is complete at once, so no Expire
  // is needed.
  d.Feed("\r", KeyDecoder::kEscWait - 1);
  EXPECT_EQ(d.TakeKey(), ExtKey(50, kCtrl | kAlt));
  EXPECT_FALSE(d.TakeKey());
}

TEST(KeyDecoderTest, BytesAfterTheWaitAreKeysOfTheirOwn) {
  KeyDecoder d;
  d.Feed("\x1b", 0);
  // This call is what parts the two keys. Feed does not settle old bytes by the clock, as the next
  // test shows with a read ten waits late, so Expire has to come first when the wait has really
  // passed.
  d.Expire(KeyDecoder::kEscWait);
  d.Feed("\r", KeyDecoder::kEscWait + 1);
  EXPECT_EQ(d.TakeKey(), (K{27, 1, 0}));
  EXPECT_EQ(d.TakeKey(), (K{13, 28, 0}));
}

// The terminal hands a key over in pieces when a read ends inside it, and the program may be
// busy long after the first piece: the wait counts from the last byte, and bytes that were
// waiting all along are fed before anything is settled.
TEST(KeyDecoderTest, AnUnfinishedKeyWaitsFromItsLastByte) {
  using namespace scan;
  constexpr MonoTime kWait = KeyDecoder::kEscWait;
  KeyDecoder d;
  d.Feed("\x1b[6", 0);
  // The first byte completes ESC [ 6 ~ as PgDn although it is read long after the deadline. The
  // rest opens a new sequence at this moment.
  d.Feed("~\x1b[5", 10 * kWait);  // read late: the program was busy
  EXPECT_EQ(d.TakeKey(), ExtKey(kPgDn));
  // Ten waits for the time of the read plus one for the wait: the deadline follows the new
  // sequence, not the bytes fed at 0.
  EXPECT_EQ(d.Deadline(), 11 * kWait);
  d.Feed(";", 11 * kWait - 1);  // straggling, each byte inside the wait
  // This is past the old deadline of 11 waits, but the semicolon came one tick before it and moved
  // the deadline to 12 waits less one tick, so nothing may be settled yet.
  d.Expire(11 * kWait + 1);
  EXPECT_FALSE(d.TakeKey());
  EXPECT_EQ(d.Deadline(), 12 * kWait - 1);
  // Again one tick before the deadline. The pieces add up to ESC [ 5 ; 5 ~, where the second 5 is
  // 1 + 4 for Ctrl.
  d.Feed("5~", 12 * kWait - 2);
  EXPECT_EQ(d.TakeKey(), ExtKey(kCtrlPgUp, kCtrl));
  EXPECT_EQ(d.Deadline(), kForever);
  // Esc alone, and nothing after it: Esc once the wait has passed since it came.
  d.Feed("\x1b", 20 * kWait);
  d.Expire(21 * kWait - 1);
  EXPECT_FALSE(d.TakeKey());
  d.Expire(21 * kWait);
  EXPECT_EQ(d.TakeKey(), (K{27, 1, 0}));
}

TEST(KeyDecoderTest, RepliesAreNotKeys) {
  KeyDecoder d;
  // These replies are recognised without ExpectReplies, since the question mark after ESC [
  // already sets them apart from keys. For a mode report the mode goes into the first number and
  // its state into the second, 2026 and 2; of the device attributes only the leading 62 is kept.
  d.Feed("\x1b[?1u\x1b[?2026;2$y\x1b[?62;22c", 0);
  EXPECT_FALSE(d.TakeKey());
  EXPECT_EQ(d.TakeReply(), (TerminalReply{TerminalReply::Kind::kKeyboardFlags, 0, 1, {}}));
  EXPECT_EQ(d.TakeReply(), (TerminalReply{TerminalReply::Kind::kMode, 2026, 2, {}}));
  EXPECT_EQ(d.TakeReply(), (TerminalReply{TerminalReply::Kind::kDeviceAttributes, 0, 62, {}}));
  EXPECT_FALSE(d.TakeReply());
}

// Debian's xterm answers the start-up queries with these bytes.
constexpr std::string_view kXtermAnswers =
    "\x1b[?2026;0$y\x1b[?1036;2$y\x1bP>|XTerm(379)\x1b\\\x1bP1$r0;48:2::1:2:3m\x1b\\"
    "\x1b]4;1;rgb:cdcd/0000/0000\x07\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

// Empties the reply queue in order of arrival, so a second call on the same decoder returns only
// what has come in since.
std::vector<TerminalReply> Replies(KeyDecoder& d) {
  std::vector<TerminalReply> out;
  while (std::optional<TerminalReply> r = d.TakeReply()) out.push_back(*r);
  return out;
}

TEST(KeyDecoderTest, StringRepliesWhileTheyAreAwaited) {
  using Kind = TerminalReply::Kind;
  // The text replies are kept without their introducer and terminator: the 1$r of the status
  // string is gone, and the colour's index 1 has moved into the number field. Of the last answer
  // only the first parameter, 64, remains.
  const std::vector<TerminalReply> want = {{Kind::kMode, 2026, 0, {}},
                                           {Kind::kMode, 1036, 2, {}},
                                           {Kind::kVersion, 0, 0, "XTerm(379)"},
                                           {Kind::kStatusString, 0, 0, "0;48:2::1:2:3m"},
                                           {Kind::kColour, 1, 0, "rgb:cdcd/0000/0000"},
                                           {Kind::kDeviceAttributes, 0, 64, {}}};
  // The small pieces put cuts inside the introducers and between the ESC and the backslash that
  // end a string, where a held Esc could be mistaken for a key.
  for (std::size_t piece : {0, 1, 2, 5}) {
    KeyDecoder d;
    // Has to come before the bytes. Without it ESC P and ESC ] are Alt+Shift+P and Alt+], as the
    // end of this loop shows, and the text of the answers would turn into typed characters.
    d.ExpectReplies(true);
    EXPECT_EQ(Show(Decode(d, kXtermAnswers, piece)), "") << "in pieces of " << piece;
    EXPECT_EQ(Replies(d), want) << "in pieces of " << piece;
    EXPECT_FALSE(d.ExpectsReplies()) << "the device attributes end the wait";
    // Afterwards Esc P and Esc ] are keys again.
    EXPECT_EQ(Show(Decode(d, "\x1bPq\x1b]")),
              Show({ExtKey(25, kAlt | kShift), CharKey('q'), ExtKey(27, kAlt)}));
  }
}

// A key typed just before the answers, or just after them, stays the key it is, however the
// reads split the bytes: an Esc is not taken for the Alt of a reply that follows it.
TEST(KeyDecoderTest, KeysTypedAroundTheAnswersStayKeys) {
  // Four shapes that can run into a neighbouring reply: a bare Esc, a plain character, a complete
  // sequence and an Esc-prefixed letter. The bare Esc is the hardest, because in front of ESC [ it
  // looks like rxvt's Esc Esc form for Alt.
  const struct {
    const char* what;
    std::string bytes;
    K key;
  } keys[] = {{"Esc", "\x1b", K{27, 1, 0}},
              {"c", "c", CharKey('c')},
              {"F10", "\x1b[21~", ExtKey(scan::kF10)},
              {"Alt+X", "\x1bx", ExtKey(45, kAlt)}};
  // Like the xterm answers, these end with the device attributes, which is what closes the wait
  // for replies.
  const std::string libvtermAnswers = "\x1b[?2026;0$y\x1bP1$r38:5:231m\x1b\\\x1b[?1;2c";
  for (const auto& k : keys) {
    for (const std::string& answers : {std::string(kXtermAnswers), libvtermAnswers}) {
      for (bool before : {true, false}) {
        for (std::size_t piece : {0, 1, 2, 5}) {
          KeyDecoder d;
          d.ExpectReplies(true);
          const std::string bytes = before ? k.bytes + answers : answers + k.bytes;
          EXPECT_EQ(Show(Decode(d, bytes, piece)), Show({k.key}))
              << k.what << (before ? " before " : " after ") << Escaped(answers) << ", pieces of "
              << piece;
          // The typed key must not disturb the last answer. Were it lost, the decoder would go on
          // taking ESC P and ESC ] for the start of replies.
          EXPECT_EQ(Replies(d).back().kind, TerminalReply::Kind::kDeviceAttributes) << k.what;
        }
      }
    }
  }
}

// A program the suite handed over to awaits a round more: the answers to its predecessor's
// queries, come after the hand-over, are answers and not keys, and so are its own.
TEST(KeyDecoderTest, AnswersToTheProgramBeforeStayAnswers) {
  KeyDecoder d;
  d.ExpectReplies(true);  // the predecessor's round
  // The calls add up: each one awaits a further round, and each device attributes reply ends one.
  d.ExpectReplies(true);  // its own
  EXPECT_EQ(Show(Decode(d, std::string(kXtermAnswers) + std::string(kXtermAnswers))), "");
  // Six replies for each of the two rounds. If the first device attributes ended the whole wait,
  // the strings of the second round would come out as Alt keys followed by letters.
  EXPECT_EQ(Replies(d).size(), 12U);
  EXPECT_FALSE(d.ExpectsReplies());
  d.ExpectReplies(true);
  // Passing false gives up the wait at once, without any device attributes having arrived.
  d.ExpectReplies(false);
  EXPECT_FALSE(d.ExpectsReplies());
}

TEST(KeyDecoderTest, StringRepliesThatGoWrongGiveNeitherReplyNorKeys) {
  KeyDecoder d;
  d.ExpectReplies(true);
  // Over-long: dropped to its end, however it is split.
  const std::string longString = "\x1bP>|" + std::string(1000, 'a') + "\x1b\\z";
  // None of the thousand letters may leak out as typed text, and the terminator must still be
  // found so that the z after it counts as a key. None of the strings in this test holds device
  // attributes, so the decoder goes on expecting replies throughout.
  EXPECT_EQ(Show(Decode(d, longString, 7)), Show({CharKey('z')}));
  // Cut off by a key's Esc: the key stays.
  EXPECT_EQ(Show(Decode(d, "\x1b]4;1;rgb:cd\x1b[A")), Show({ExtKey(scan::kUp)}));
  // Strings the program did not ask for.
  EXPECT_EQ(Show(Decode(d, "\x1b]11;rgb:0000/0000/0000\x07\x1bP0$r\x1b\\\x1b]4;x;y\x07")), "");
  // Nothing has drained the replies before this, so it covers every string above: the over-long
  // one, the one cut off and those that were not asked for.
  EXPECT_TRUE(Replies(d).empty());
}

TEST(KeyDecoderTest, LockStatesComeFromTheEnhancementsReports) {
  KeyDecoder d;
  // With this on, a report's lock bits are remembered between keys. The same decoder therefore has
  // to serve all the Decode calls below, and their order matters.
  d.SetLockReports(true);
  // Caps Lock on (64 + 1), then a key without a report of its own keeps it.
  EXPECT_EQ(Show(Decode(d, "\x1b[98;65u")), Show({CharKey('B', kCaps)}));
  // The lock state is added but the letter stays small: a plain byte is already the text typed,
  // while the CSI u report above names the key, 98 for b, and Caps Lock turns it into B.
  EXPECT_EQ(Show(Decode(d, "x")), Show({CharKey('x', kCaps)}));
  // Both locks on with Ctrl+Alt+M: the hot key with both locks, state 108.
  EXPECT_EQ(Show(Decode(d, "\x1b[109;199u")), Show({ExtKey(50, kCtrl | kAlt | kCaps | kNum)}));
  // An arrow with no modifiers reports both locks off.
  EXPECT_EQ(Show(Decode(d, "\x1b[A")), Show({ExtKey(scan::kUp)}));
  // The arrow's report cleared both locks, so this plain byte no longer picks up the ones from the
  // hot key before it.
  EXPECT_EQ(Show(Decode(d, "y")), Show({CharKey('y')}));
}

TEST(KeyDecoderTest, WithoutReportsLocksCountAsOff) {
  KeyDecoder d;
  // The report still counts for its own key. Only the carrying over to later keys depends on
  // SetLockReports, as the plain x on the next line shows.
  EXPECT_EQ(Show(Decode(d, "\x1b[98;65u")), Show({CharKey('B', kCaps)}));
  EXPECT_EQ(Show(Decode(d, "x")), Show({CharKey('x')}));
}

// What libvterm's keyboard encoder sends for each key, with every modifier mix.
TEST(KeyDecoderTest, LibvtermKeyboardEncoder) {
  VtModel vt(25, 80);
  struct Mod {
    int vterm;
    std::uint8_t pc;
  };
  const Mod mods[] = {{VTERM_MOD_NONE, 0},
                      {VTERM_MOD_SHIFT, kShift},
                      {VTERM_MOD_CTRL, kCtrl},
                      {VTERM_MOD_ALT, kAlt},
                      {VTERM_MOD_CTRL | VTERM_MOD_ALT, kCtrl | kAlt},
                      {VTERM_MOD_SHIFT | VTERM_MOD_CTRL, kShift | kCtrl}};
  using namespace scan;
  // The second code is for Ctrl without Alt. Keys that have no Ctrl code of their own, such as Up
  // and Del, list the same code twice.
  struct Nav {
    VTermKey key;
    std::uint8_t base, ctrl;
  };
  const Nav nav[] = {{VTERM_KEY_UP, kUp, kUp},
                     {VTERM_KEY_DOWN, kDown, kDown},
                     {VTERM_KEY_LEFT, kLeft, kCtrlLeft},
                     {VTERM_KEY_RIGHT, kRight, kCtrlRight},
                     {VTERM_KEY_HOME, kHome, kCtrlHome},
                     {VTERM_KEY_END, kEnd, kCtrlEnd},
                     {VTERM_KEY_PAGEUP, kPgUp, kCtrlPgUp},
                     {VTERM_KEY_PAGEDOWN, kPgDn, kCtrlPgDn},
                     {VTERM_KEY_INS, kIns, kIns},
                     {VTERM_KEY_DEL, kDel, kDel}};
  for (const Nav& n : nav) {
    for (const Mod& m : mods) {
      std::string bytes = vt.Key(n.key, m.vterm);
      // Alt outranks Ctrl in choosing the code: Ctrl+Left gives kCtrlLeft, but Ctrl+Alt+Left gives
      // kLeft, with both keys still present in the shift state. Shift does not matter here, so
      // Ctrl+Shift+Home is kCtrlHome.
      const bool ctrlOnly = (m.pc & kCtrl) && !(m.pc & kAlt);
      EXPECT_EQ(Show(Decode(bytes)), Show({ExtKey(ctrlOnly ? n.ctrl : n.base, m.pc)}))
          << Escaped(bytes);
    }
  }
  for (int f = 1; f <= 12; ++f) {
    for (const Mod& m : mods) {
      std::string bytes = vt.Key(static_cast<VTermKey>(VTERM_KEY_FUNCTION(f)), m.vterm);
      int code;
      if (f <= 10) {
        // F1 to F10 lie in blocks of ten codes, one block for each modifier, with Alt tested
        // before Ctrl and Ctrl before Shift. Ctrl+F3 is 94 + 3 - 1 = 96, and Ctrl+Alt+F1 is 104.
        int base = (m.pc & kAlt) ? 104 : (m.pc & kCtrl) ? 94 : (m.pc & kShift) ? 84 : 59;
        code = base + f - 1;
      } else {
        // F11 and F12 are not in those blocks but in pairs of their own, with the same order of
        // precedence: Shift+F12 is 135 + 12 - 11 = 136.
        int base = (m.pc & kAlt) ? 139 : (m.pc & kCtrl) ? 137 : (m.pc & kShift) ? 135 : 133;
        code = base + f - 11;
      }
      EXPECT_EQ(Show(Decode(bytes)), Show({ExtKey(static_cast<std::uint8_t>(code), m.pc)}))
          << "F" << f << ": " << Escaped(bytes);
    }
  }
  EXPECT_EQ(Show(Decode(vt.Key(VTERM_KEY_ENTER, 0))), Show({K{13, 28, 0}}));
  EXPECT_EQ(Show(Decode(vt.Key(VTERM_KEY_ESCAPE, 0))), Show({K{27, 1, 0}}));
  EXPECT_EQ(Show(Decode(vt.Key(VTERM_KEY_BACKSPACE, 0))), Show({K{8, 14, 0}}));
  EXPECT_EQ(Show(Decode(vt.Key(VTERM_KEY_TAB, 0))), Show({K{9, 15, 0}}));
  EXPECT_EQ(Show(Decode(vt.Key(VTERM_KEY_TAB, VTERM_MOD_SHIFT))),
            Show({ExtKey(kShiftTab, kShift)}));

  for (char c = 'a'; c <= 'z'; ++c) {
    const std::uint8_t sc = LetterScanCode(c);
    std::string bytes = vt.Char(static_cast<std::uint32_t>(c), VTERM_MOD_CTRL);
    // A control character is the letter's place in the alphabet, so Ctrl+A is 1 and Ctrl+Z is 26.
    // Ctrl+C is the exception, reported as Break without a character.
    KeyEvent ctrl = c == 'c' ? ExtKey(kScrollLock, kCtrl)
                             : K{static_cast<std::uint8_t>(c - 'a' + 1), sc, kCtrl};
    if (c == 'h') ctrl = K{8, 14, 0};  // Ctrl+H is the Backspace byte
    if (c == 'm') ctrl = K{13, 50, kCtrl};
    // When the encoder uses a longer sequence instead, the letter can be told from Tab or Enter
    // and is checked like the others.
    if (bytes.size() == 1 && (c == 'i' || c == 'm')) continue;  // the same byte as Tab, Enter
    EXPECT_EQ(Show(Decode(bytes)), Show({ctrl})) << "Ctrl+" << c << ": " << Escaped(bytes);
    bytes = vt.Char(static_cast<std::uint32_t>(c), VTERM_MOD_ALT);
    EXPECT_EQ(Show(Decode(bytes)), Show({ExtKey(sc, kAlt)}))
        << "Alt+" << c << ": " << Escaped(bytes);
    bytes = vt.Char(static_cast<std::uint32_t>(c), VTERM_MOD_CTRL | VTERM_MOD_ALT);
    EXPECT_EQ(Show(Decode(bytes)), Show({ExtKey(sc, kCtrl | kAlt)}))
        << "Ctrl+Alt+" << c << ": " << Escaped(bytes);
  }
  for (char c = '0'; c <= '9'; ++c) {
    std::string bytes = vt.Char(static_cast<std::uint32_t>(c), VTERM_MOD_ALT);
    // The digits follow the keyboard row, where 0 comes after 9: Alt+3 is kAlt1 + 2 and Alt+0 is
    // kAlt1 + 9.
    auto code = static_cast<std::uint8_t>(c == '0' ? kAlt1 + 9 : kAlt1 + (c - '1'));
    EXPECT_EQ(Show(Decode(bytes)), Show({ExtKey(code, kAlt)})) << "Alt+" << c;
  }
  EXPECT_EQ(Show(Decode(vt.Char(0xFC, 0))), Show({CharKey(0x81)}));  // u umlaut as UTF-8
}

// Garbage of every kind: never a crash, never a decoder stuck on it, and afterwards the
// next key is read as it should be.
TEST(KeyDecoderTest, RandomBytesNeverLeaveItStuck) {
  std::mt19937 rng(20261222);
  // Mostly bytes that open, continue or end a sequence, a string or a UTF-8 character. Evenly
  // spread random bytes would seldom get past the first state of the decoder.
  const std::string alphabet =
      "\x1b[O;:?<>$~^@0123456789ABCDPQRSZu\x7f\r\x03\xc3\xbc\xe2\x95]\\\x07|";
  for (int run = 0; run < 2000; ++run) {
    KeyDecoder d;
    // Even runs await replies, so ESC P and ESC ] open strings in them; in odd runs the same bytes
    // are Alt keys.
    d.ExpectReplies(run % 2 == 0);
    std::string junk;
    const int length = static_cast<int>(rng() % 64);
    for (int i = 0; i < length; ++i) {
      junk += (rng() % 4 == 0) ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    MonoTime t = 0;
    for (std::size_t i = 0; i < junk.size();) {
      // Reads of one to eight bytes. The last may reach past the end, where substr shortens it and
      // the loop stops.
      std::size_t n = 1 + rng() % 8;
      d.Feed(std::string_view(junk).substr(i, n), t);
      i += n;
      t += 1000;
    }
    d.Expire(t + KeyDecoder::kEscWait);
    // The keys that junk happens to give are of no interest, but they must be taken out, or the
    // check below would see one of them instead of the Up.
    while (d.TakeKey()) {
    }
    // After the wait nothing may be pending, not even a string that never got its terminator.
    // ASSERT ends the test at the first bad input and prints it.
    ASSERT_EQ(d.Deadline(), kForever) << Escaped(junk);
    t += KeyDecoder::kEscWait + 1;
    d.Feed("\x1b[A", t);
    // A plain Up without Alt shows that no Esc was left over from the junk. There is no Expire in
    // between, so the sequence must also be complete as soon as it is fed.
    ASSERT_EQ(d.TakeKey(), ExtKey(scan::kUp)) << "after " << Escaped(junk);
  }
}

// Sequences of the right shape that stand for no key give no key.
TEST(KeyDecoderTest, UnknownSequencesInventNoKey) {
  std::mt19937 rng(7);
  // Final bytes that end no key sequence here. Those that can, such as A, Z and u, are left out,
  // since a random number before them could form a real key.
  const std::string finals = "GIJKLMNTXYefghijklmnopqrstvwxyz`{|}";
  const std::string params = "0123456789;:";
  KeyDecoder d;
  std::string all;
  for (int i = 0; i < 3000; ++i) {
    // Each of the three introducers comes up about a third of the time: 1 in 3 first, then half of
    // the remaining two thirds.
    std::string seq = (rng() % 3 == 0) ? "\x1b[?" : (rng() % 2 ? "\x1b[>" : "\x1b[");
    const int n = static_cast<int>(rng() % 12);
    for (int j = 0; j < n; ++j) seq += params[rng() % params.size()];
    seq += finals[rng() % finals.size()];
    all += seq;
  }
  all += "\x1b[" + std::string(300, '1') + "A";  // over-long: dropped whole, not an Up
  // Pieces of 37 bytes bear no relation to the lengths of the sequences, so the cuts wander
  // through all parts of them. The clock stands at 0 throughout, which leaves the one Expire below
  // to settle what remains.
  for (std::size_t i = 0; i < all.size(); i += 37) d.Feed(std::string_view(all).substr(i, 37), 0);
  d.Expire(KeyDecoder::kEscWait);
  std::vector<KeyEvent> keys;
  while (std::optional<KeyEvent> k = d.TakeKey()) keys.push_back(*k);
  EXPECT_EQ(Show(keys), "");
  // The over-long sequence was the last thing read, so this shows that dropping it has come to an
  // end and ordinary text is accepted again.
  d.Feed("z", KeyDecoder::kEscWait + 1);
  EXPECT_EQ(d.TakeKey(), CharKey('z'));
}

}  // namespace

}  // namespace bravello::test
