// What a program asks of its terminal and gives back: the start-up queries, and the modes their
// answers lead to: the keyboard enhancement, or else xterm's modifyOtherKeys, Meta sending Esc
// (DECSET 1036), synchronized output, the colour mode and the VGA palette. The program draws at
// once; the answers come while it waits, and the bytes of GiveBack put the terminal's own modes
// back on every way out.
#pragma once

#include <string>
#include <string_view>

#include "platform/real/colour_choice.h"
#include "platform/real/key_decoder.h"

namespace bravello {

class TerminalSetup {
 public:
  TerminalSetup(std::string_view term, std::string_view colorterm);

  // The queries of a start (also after a suspend or a failed hand-over); none on the Linux
  // console, which knows none of them and would print parts. Forgets an earlier start's answers.
  std::string Begin();
  // Takes an answer and appends to `send` what it leads the program to ask of the terminal.
  void Take(const TerminalReply& reply, std::string& send);
  // The bytes that give back everything asked; afterwards nothing counts as asked.
  std::string GiveBack();
  // The part of an emergency restore that gives back what was asked (a signal handler cannot
  // ask this object).
  [[nodiscard]] std::string EmergencyBytes() const;

  [[nodiscard]] ColourMode Colours() const { return colours_; }
  [[nodiscard]] bool Synchronized() const { return sync_; }
  // The keyboard enhancement is pushed: the keys report the lock states.
  [[nodiscard]] bool LockReports() const { return enhancement_; }

 private:
  void Decide(std::string& send);
  // The bytes that give back what is asked now.
  [[nodiscard]] std::string Asked() const;

  std::string term_, colorterm_;
  ColourMode colours_;
  // The answers of this start.
  std::string version_, sgrReport_;
  bool answersPalette_ = false;
  // What the terminal answered it has, and what the program has asked of it.
  bool sync_ = false;
  bool enhancement_ = false;
  bool otherKeys_ = false;  // modifyOtherKeys 2
  bool metaEsc_ = false;    // DECSET 1036
  bool palette_ = false;    // the VGA colours in the 16 ANSI entries
};

}  // namespace bravello
