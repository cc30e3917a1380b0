// The abstract machine: everything the system needs of the computer it runs on. The real
// machine (a terminal, a clock, a sound device, a print spooler) and the headless machine of
// the tests both implement it; nothing outside src/platform talks to the OS.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/filesystem.h"
#include "platform/keys.h"

namespace bravello {

// Monotonic time in microseconds.
using MonoTime = std::int64_t;
constexpr MonoTime kForever = std::numeric_limits<MonoTime>::max();
constexpr MonoTime kMicrosPerSecond = 1'000'000;

struct LocalDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;       // within the second, for waking at the next one
  int utcOffsetMinutes = 0;  // local time less UTC (+60 in Central European winter time)
};

// Thrown out of WaitKey when the program is asked to end (SIGTERM, SIGHUP): the program
// unwinds with its files closed.
struct TerminateSignal {
  int signo = 0;
};

// One tone of the speaker; frequency 0 is silence.
struct Tone {
  double frequency = 0;
  std::int64_t micros = 0;
};

// A print job in progress: a printout's pitch, then its lines in code page 437, each ended by
// CR LF. Failures are RunTimeErrors 24, 25, 27 or 57.
class PrinterJob {
 public:
  virtual ~PrinterJob() = default;
  // The printout's pitch, given before its lines: `cpi` characters per inch, which the
  // printer's own codes `codes` select. A printer that takes bytes as they are is sent the
  // codes; a spooler that lays the text out itself is given the pitch instead.
  virtual void SetPitch(int cpi, std::string_view codes) = 0;
  virtual void Write(std::string_view bytes) = 0;
  // Sends the job; the job is done only when this returns.
  virtual void Finish() = 0;
};

// Whose a program started by name is: that says where it is looked up and how the terminal
// goes over to it.
enum class ProgramKind {
  // One of the suite's own: looked up beside the running program only, never in the club
  // directory. The terminal stays as the suite keeps it (raw, the signal keys off).
  kSuite,
  // One of the club's own exit programs, outside the suite: beside the running program first,
  // else in the club directory, when only its owner (this user or root) could have changed it.
  // The suite is left: the terminal gets its own modes back.
  kClub,
};

class Machine {
 public:
  virtual ~Machine() = default;

  // Shows the page as the visible screen with the cursor. Called before every wait.
  virtual void Present(const TextPage& page, const CursorState& cursor) = 0;

  // Waits until a key arrives or the monotonic clock reaches `deadline`, whichever is first.
  // A deadline in the past only looks at the keyboard. Returns the key, or nothing.
  virtual std::optional<KeyEvent> WaitKey(MonoTime deadline) = 0;

  virtual MonoTime Now() = 0;
  virtual LocalDateTime LocalNow() = 0;

  // Uniform in [0, 1).
  virtual double Random() = 0;

  // The terminal the program runs on as its device is named under /dev ("pts/3", "tty1"), or
  // "-" when it has none.
  virtual std::string TerminalName() { return "-"; }

  // Sounds the tone starting at monotonic time `start` (never earlier than the tone before).
  virtual void Sound(const Tone& tone, MonoTime start) = 0;

  // A job for the printer, or nullptr when no printer is attached.
  virtual std::unique_ptr<PrinterJob> OpenPrinter() = 0;

  // The files of the club directory.
  virtual FileSystem& Files() = 0;

  // Where the named program is, looked up as its kind says. Nothing when it is nowhere; a
  // RunTimeError (70) for a club directory's program that others could have changed.
  virtual std::optional<std::string> FindProgram(std::string_view name, ProgramKind kind) = 0;

  // Replaces the running program by the one at `path`. Returns only where the machine cannot
  // replace itself (the headless machine records the start); a failure is a RunTimeError.
  virtual void StartProgram(const std::string& path, ProgramKind kind) = 0;

  // True when the program that started this one handed over the manager's authentication, made
  // in this very run of the suite: true once at most, and never from anything a reader of the
  // club files could make, nor across a fresh start (platform/real/handover_token.h).
  virtual bool TakeHandedOverAuthentication() { return false; }
  // The program that the next StartProgram starts gets the manager's authentication.
  virtual void HandOverAuthentication() {}
};

}  // namespace bravello
