#include "platform/real/terminal_setup.h"

namespace bravello {

namespace {

// Keyboard enhancement flags pushed where the terminal has them: disambiguate (1), alternate
// keys (4), every key as an escape code (8, which brings the lock states) and its text (16).
constexpr std::string_view kPushEnhancement = "\x1b[>29u";
constexpr std::string_view kPopEnhancement = "\x1b[<u";
// Elsewhere xterm's modifyOtherKeys at level 2: a key with modifiers comes as CSI 27;m;code~,
// so that Ctrl+Alt+M no longer sends the bytes of Alt+Enter (nor Ctrl+Alt+H, I, J those of
// Alt+Backspace, Alt+Tab, Alt+Ctrl+Enter). Terminals without it ignore it; the way back
// resets it to the terminal's own setting.
constexpr std::string_view kOtherKeysOn = "\x1b[>4;2m";
constexpr std::string_view kOtherKeysOff = "\x1b[>4m";
// Meta sends Esc (xterm's metaSendsEscape), asked for where the terminal says it is off: its
// eight-bit Meta would type "í" for Alt+m.
constexpr int kMetaEscMode = 1036;
constexpr std::string_view kMetaEscOn = "\x1b[?1036h";
constexpr std::string_view kMetaEscOff = "\x1b[?1036l";
constexpr int kSyncMode = 2026;
constexpr std::string_view kSyncOff = "\x1b[?2026l";

// The enhancement's flags; the states of synchronized output and of Meta sending Esc; the
// terminal's name and version (XTVERSION); the colour probe, read back by DECRQSS; palette
// entry 1 (OSC 4); then the primary device attributes, which every terminal answers last.
std::string Queries() {
  std::string q = "\x1b[?u\x1b[?2026$p\x1b[?1036$p\x1b[>0q";
  q += kColourProbe;
  q += "\x1bP$qm\x1b\\\x1b[0m\x1b]4;1;?\x1b\\\x1b[c";
  return q;
}

}  // namespace

TerminalSetup::TerminalSetup(std::string_view term, std::string_view colorterm)
    : term_(term),
      colorterm_(colorterm),
      colours_(ChooseColours({.term = term, .colorterm = colorterm}).mode) {}

std::string TerminalSetup::Begin() {
  version_.clear();
  sgrReport_.clear();
  answersPalette_ = false;
  if (IsLinuxConsole(term_)) return {};
  return Queries();
}

void TerminalSetup::Take(const TerminalReply& r, std::string& send) {
  using Kind = TerminalReply::Kind;
  switch (r.kind) {
    case Kind::kKeyboardFlags:
      if (!enhancement_) {
        send += kPushEnhancement;
        enhancement_ = true;
      }
      return;
    case Kind::kMode:
      if (r.mode == kSyncMode) sync_ = r.value == 1 || r.value == 2;
      if (r.mode == kMetaEscMode && r.value == 2 && !metaEsc_) {
        send += kMetaEscOn;
        metaEsc_ = true;
      }
      return;
    case Kind::kVersion: version_ = r.text; return;
    case Kind::kStatusString: sgrReport_ = r.text; return;
    case Kind::kColour: answersPalette_ = true; return;
    case Kind::kDeviceAttributes: Decide(send); return;
  }
}

// Every answer is in: the colours, and modifyOtherKeys where the enhancement is not there.
void TerminalSetup::Decide(std::string& send) {
  const ColourChoice choice = ChooseColours({.term = term_,
                                             .colorterm = colorterm_,
                                             .version = version_,
                                             .sgrReport = sgrReport_,
                                             .answersPaletteQuery = answersPalette_});
  colours_ = choice.mode;
  if (choice.setPalette && !palette_) {
    send += VgaPaletteBytes();
    palette_ = true;
  }
  if (!enhancement_ && !otherKeys_) {
    send += kOtherKeysOn;
    otherKeys_ = true;
  }
}

std::string TerminalSetup::Asked() const {
  std::string bytes;
  if (enhancement_) bytes += kPopEnhancement;
  if (otherKeys_) bytes += kOtherKeysOff;
  if (metaEsc_) bytes += kMetaEscOff;
  if (palette_) bytes += kOwnPalette;
  return bytes;
}

std::string TerminalSetup::GiveBack() {
  std::string bytes = Asked();
  enhancement_ = otherKeys_ = metaEsc_ = palette_ = false;
  return bytes;
}

std::string TerminalSetup::EmergencyBytes() const {
  // A frame may have been cut off inside its synchronized-output brackets.
  return (sync_ ? std::string(kSyncOff) : std::string()) + Asked();
}

}  // namespace bravello
