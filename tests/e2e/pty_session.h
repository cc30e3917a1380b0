// A program of the suite in a pseudo-terminal, with libvterm as the terminal that reads what it
// draws and answers its queries, and whose keyboard encoder sends the keys. The program runs
// as the foreground job of a stand-in shell, as when it is started from a terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vt_model.h"

namespace bravello::test {

class PtySession {
 public:
  // Starts `program` with `args` in `directory` on a terminal of the size, with the environment
  // of the tests, TERM=xterm-256color, and `env` ("NAME=value"; "NAME=" alone removes NAME).
  // `beforeExec` runs in the program's process just before it starts the program.
  PtySession(const std::string& program, const std::string& directory,
             const std::vector<std::string>& env = {}, int rows = kRows, int cols = kCols,
             const std::vector<std::string>& args = {},
             const std::function<void()>& beforeExec = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // What the terminal answers beyond libvterm's own answers (the device attributes, and the
  // colour probe, which it keeps in 24-bit colour).
  struct Answers {
    bool keyboardEnhancement = false;  // the enhancement's flags
    bool synchronizedOutput = false;   // mode 2026 known
    bool metaSendsEscapeOff = false;   // mode 1036 known and reset, as in Debian's xterm
    bool palette = false;              // the OSC 4 query of a palette entry
    bool colourProbe = true;           // false: libvterm's answer to the probe is left out
  };
  void AnswerAs(const Answers& answers) { answers_ = answers; }
  // Answers the queries of the progressive keyboard enhancement and of synchronized output as
  // terminals that have them do (libvterm has neither).
  void AnswerAsModernTerminal() {
    answers_.keyboardEnhancement = true;
    answers_.synchronizedOutput = true;
  }

  // While held, the answers to the program's queries are kept back, as a slow terminal or a
  // slow remote login keeps them; released, they are sent.
  void HoldAnswers(bool hold);

  // Sends the bytes a terminal sends for typed keys.
  void Send(std::string_view bytes);
  // Sends each character alone, the way a person types them.
  void Type(std::string_view text);
  // Sends a key as libvterm's keyboard encoder does.
  void Key(VTermKey key, int modifiers = VTERM_MOD_NONE);
  void Char(std::uint32_t c, int modifiers = VTERM_MOD_NONE);
  // Resizes the terminal (the program gets SIGWINCH).
  void Resize(int rows, int cols);
  // Closes the terminal, as when its window is closed: the program's side hangs up and its
  // foreground job gets SIGHUP. Nothing can be sent or read afterwards.
  void HangUp();

  // Reads what the program writes until `holds` is true or `seconds` pass; true when it held.
  bool WaitFor(const std::function<bool()>& holds, double seconds = 10);
  // Waits until the row (1-25) holds the text, or any row does.
  bool WaitForRow(int row, std::string_view text, double seconds = 10);
  bool WaitForText(std::string_view text, double seconds = 10);
  // Reads for this long.
  void Drain(double seconds);
  // Reads what the program has written so far, without waiting.
  void Poll() { Pump(0); }

  // A row of the terminal as UTF-8, trailing blanks kept.
  [[nodiscard]] std::string Row(int row) const;
  [[nodiscard]] std::string Screen() const;  // every row, trailing blanks removed
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // The program file the process runs now (it changes on a hand-over).
  [[nodiscard]] std::string Executable() const;
  // True once the program has ended; its wait status in `status`.
  bool Ended(int* status = nullptr);
  // The wait status once the program ends, nothing when it goes on past `seconds`.
  std::optional<int> WaitExit(double seconds = 10);
  // True once the program is stopped (SIGTSTP).
  bool WaitStopped(double seconds = 10);

  // What the program left unread on the terminal: what a shell reads next. Only once the
  // program has ended.
  std::string Unread();

  // The terminal's modes as the program has set them, and whether they are the ordinary
  // ones again (line editing, echo, signals and output processing on).
  [[nodiscard]] termios Mode() const;
  [[nodiscard]] bool Sane() const;
  // The modes the terminal had before the program started.
  [[nodiscard]] const termios& InitialMode() const { return initialMode_; }

  VtModel& Vt() { return vt_; }
  // Every byte the program has written.
  [[nodiscard]] const std::string& Output() const { return output_; }

 private:
  bool Pump(int timeoutMillis);
  void Answer(std::string_view bytes);
  [[noreturn]] void RunAsJob(const std::string& program, const std::vector<std::string>& args,
                             const std::string& directory, const std::vector<std::string>& env,
                             int pidFd, const std::function<void()>& beforeExec);
  [[nodiscard]] char State() const;  // the program's process state (R, S, T, ...)

  VtModel vt_;
  int master_ = -1;
  int slave_ = -1;
  pid_t shell_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  std::string output_;
  Answers answers_;
  bool holdAnswers_ = false;
  std::string held_;
  termios initialMode_{};
};

}  // namespace bravello::test
