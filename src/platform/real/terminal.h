// The terminal session of a running program: the tty, the renderer and the key decoder put
// together, the start-up queries and what their answers set, and the wait for a key.
#pragma once

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/real/key_decoder.h"
#include "platform/real/renderer.h"
#include "platform/real/terminal_setup.h"
#include "platform/real/tty.h"

namespace bravello {

class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the page as the visible screen.
  void Present(const TextPage& page, const CursorState& cursor);
  // A key, or nothing when the deadline comes first. While the request to enlarge the window
  // hides the screen, every key but F2 (and the next key, which the shutdown screen waits for)
  // is dropped with a bell. Throws TerminateSignal when the program is asked to end.
  std::optional<KeyEvent> WaitKey(MonoTime deadline);

  // Hands the terminal over to another program, the screen as it is: to one of the suite with
  // the terminal raw and its signal keys off, to one outside it with the terminal's own modes.
  void Release(ProgramKind next);
  // Takes it again after a hand-over that failed.
  void Reclaim();

 private:
  void Start();
  // `keepRaw`: for the next program of the suite (Tty::HandOver).
  void Stop(bool below, bool keepRaw = false);
  void Flush();
  void HandleSignals();
  void HandleReplies();
  void ReadInput();
  void AwaitReplies();
  void UpdateEmergencyBytes();

  Tty tty_;
  TerminalSetup setup_;
  Renderer renderer_;
  KeyDecoder decoder_;
  int wakeFd_ = -1;
  std::string queries_;        // the start-up queries, sent behind the first frame
  MonoTime repliesUntil_ = 0;  // after this, answers that have not come no longer count
  bool asked_ = false;         // this start's queries have gone out
  bool started_ = false;
  bool afterF2_ = false;  // F2 came while the screen was hidden
  TextPage page_;
  CursorState cursor_;
  bool havePage_ = false;
  std::string out_;
};

}  // namespace bravello
