// Terminal input through the key decoder. The input is a list of chunks, each one header byte
// (bits 0-5 the chunk's length, bits 6-7 what happens before it: 0 nothing, 1 one millisecond
// passes, 2 the Esc wait passes, 3 the Esc wait passes and the decoder settles) and the bytes.
// Bit 5 of the first byte turns on the lock reports, bit 4 the wait for string replies.
#include <string>
#include <vector>

#include "entries.h"
#include "platform/real/key_decoder.h"

namespace bravello::fuzz {

namespace {

constexpr std::string_view kTarget = "keys";

struct Chunk {
  int step = 0;
  std::string_view bytes;
};

std::vector<Chunk> Chunks(Input input) {
  std::vector<Chunk> out;
  std::string_view all(reinterpret_cast<const char*>(input.data()), input.size());
  for (std::size_t p = 0; p < all.size();) {
    auto header = static_cast<std::uint8_t>(all[p++]);
    std::size_t length = std::min<std::size_t>(header & 0x3F, all.size() - p);
    out.push_back({header >> 6, all.substr(p, length)});
    p += length;
  }
  return out;
}

struct Decoded {
  std::vector<KeyEvent> keys;
  std::vector<TerminalReply> replies;
};

void Drain(KeyDecoder& d, Decoded& out) {
  while (auto k = d.TakeKey()) out.keys.push_back(*k);
  while (auto r = d.TakeReply()) out.replies.push_back(*r);
}

// Settling at the deadline leaves nothing waiting.
void Settle(KeyDecoder& d, MonoTime& now, Decoded& out) {
  MonoTime deadline = d.Deadline();
  if (deadline != kForever) {
    FUZZ_CHECK(kTarget, deadline <= now + KeyDecoder::kEscWait, "a deadline beyond the Esc wait");
    if (deadline > now) now = deadline;
    d.Expire(now);
    FUZZ_CHECK(kTarget, d.Deadline() == kForever, "something still waits after the deadline");
  }
  Drain(d, out);
}

bool Same(const Decoded& a, const Decoded& b) {
  if (a.keys.size() != b.keys.size() || a.replies != b.replies) return false;
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    if (a.keys[i].ch != b.keys[i].ch || a.keys[i].scan != b.keys[i].scan ||
        a.keys[i].shift != b.keys[i].shift) {
      return false;
    }
  }
  return true;
}

}  // namespace

void KeysInput(Input input) {
  std::vector<Chunk> chunks = Chunks(input);
  const bool lockReports = !input.empty() && (input[0] & 0x20) != 0;
  const bool expectReplies = !input.empty() && (input[0] & 0x10) != 0;
  auto fresh = [&](KeyDecoder& d) {
    d.SetLockReports(lockReports);
    d.ExpectReplies(expectReplies);
  };

  // At the times the chunks ask for.
  {
    KeyDecoder d;
    fresh(d);
    MonoTime now = 0;
    Decoded out;
    for (const Chunk& c : chunks) {
      if (c.step == 1) now += 1000;
      if (c.step >= 2) now += KeyDecoder::kEscWait;
      if (c.step == 3) d.Expire(now);
      d.Feed(c.bytes, now);
      Drain(d, out);
    }
    Settle(d, now, out);
  }

  // All at one moment, chunk by chunk and in one piece: how the reads split the bytes does not
  // change the keys.
  std::string whole;
  for (const Chunk& c : chunks) whole.append(c.bytes);
  Decoded split, joined;
  {
    KeyDecoder d;
    fresh(d);
    MonoTime now = 0;
    for (const Chunk& c : chunks) d.Feed(c.bytes, now);
    Settle(d, now, split);
  }
  {
    KeyDecoder d;
    fresh(d);
    MonoTime now = 0;
    d.Feed(whole, now);
    Settle(d, now, joined);
  }
  FUZZ_CHECK(kTarget, Same(split, joined), "the keys depend on how the bytes were split");
}

}  // namespace bravello::fuzz
