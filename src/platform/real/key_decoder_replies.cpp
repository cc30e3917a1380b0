// The key decoder's part that reads the terminal's replies to the start-up queries: the
// private CSI replies and, while replies are awaited, the DCS and OSC strings.
#include "platform/real/csi_params.h"
#include "platform/real/key_decoder.h"

namespace bravello {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// No reply the suite asks for is longer; a longer string is dropped to its end.
constexpr std::size_t kMaxString = 256;

}  // namespace

void KeyDecoder::DispatchCsiReply(std::string_view params, std::string_view intermediates,
                                  char final) {
  const Params P = ParseParams(params);
  if (final == 'u' && intermediates.empty()) {
    replies_.push_back({TerminalReply::Kind::kKeyboardFlags, 0, P.Get(0), {}});
  } else if (final == 'c' && intermediates.empty()) {
    replies_.push_back({TerminalReply::Kind::kDeviceAttributes, 0, P.Get(0), {}});
    if (awaitedRounds_ > 0) --awaitedRounds_;
  } else if (final == 'y' && intermediates == "$") {
    replies_.push_back({TerminalReply::Kind::kMode, P.Get(0), P.Get(1), {}});
  }
}

// Where the string whose body starts at p ends: after its terminator (BEL, or Esc \), or at an
// Esc that begins anything else and cuts the string off; npos while it is unfinished.
KeyDecoder::StringEnd KeyDecoder::SkipString(std::size_t p) const {
  for (std::size_t q = p; q < buf_.size(); ++q) {
    if (buf_[q] == kBel) return {q + 1, 1};
    if (buf_[q] != kEsc) continue;
    if (q + 1 >= buf_.size()) break;
    if (buf_[q + 1] == '\\') return {q + 2, 2};
    return {q, 0};
  }
  return {std::string::npos, 0};
}

KeyDecoder::Step KeyDecoder::ParseString(std::size_t p) {
  const StringEnd e = SkipString(p + 2);
  if (e.end == std::string::npos) {
    if (buf_.size() - p <= kMaxString) return {0, true};
    discard_ = Discard::kString;
    return {buf_.size() - p - (buf_.back() == kEsc ? 1 : 0)};
  }
  if (e.terminator != 0 && e.end - p <= kMaxString) {
    DispatchString(buf_[p + 1], std::string_view(buf_).substr(p + 2, e.end - e.terminator - p - 2));
  }
  return {e.end - p};
}

void KeyDecoder::DispatchString(char kind, std::string_view body) {
  using Kind = TerminalReply::Kind;
  if (kind == 'P') {
    if (body.starts_with(">|")) {
      replies_.push_back({Kind::kVersion, 0, 0, std::string(body.substr(2))});
    } else if (body.starts_with("1$r")) {
      replies_.push_back({Kind::kStatusString, 0, 0, std::string(body.substr(3))});
    }
    return;
  }
  // OSC 4 ; index ; colour
  if (!body.starts_with("4;")) return;
  body.remove_prefix(2);
  const std::size_t semi = body.find(';');
  if (semi == 0 || semi == std::string_view::npos || semi > 3) return;
  int index = 0;
  for (char c : body.substr(0, semi)) {
    if (c < '0' || c > '9') return;
    index = index * 10 + (c - '0');
  }
  replies_.push_back({Kind::kColour, index, 0, std::string(body.substr(semi + 1))});
}

}  // namespace bravello
