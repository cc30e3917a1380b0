// A program of the suite in a pseudo-terminal, with libvterm as the terminal that reads what it
// draws and answers its queries.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace bravello::test {

class PtySession {
 public:
  // Starts `program` in `directory` on an 80x25 terminal, with the environment of the tests
  // plus `env` ("NAME=value"; "NAME=" alone removes NAME).
  PtySession(const std::string& program, const std::string& directory, const std::vector<std::string>& env);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends the bytes a terminal sends for typed keys.
  void Send(std::string_view bytes);
  // Sends each character alone, the way a person types them.
  void Type(std::string_view text);

  // Reads what the program writes until `holds` is true or `seconds` pass; true when it held.
  bool WaitFor(const std::function<bool()>& holds, double seconds = 10);
  // Waits until the row (1-25) holds the text.
  bool WaitForRow(int row, std::string_view text, double seconds = 10);

  // A row of the terminal as UTF-8, trailing blanks kept (80 cells).
  [[nodiscard]] std::string Row(int row) const;
  [[nodiscard]] std::string Screen() const;  // every row, trailing blanks removed
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // The program file the process runs now (it changes on a hand-over).
  [[nodiscard]] std::string Executable() const;
  // True once the process has ended; its wait status in `status`.
  bool Ended(int* status = nullptr);

 private:
  bool Pump(int timeoutMillis);
  static void OnOutput(const char* bytes, std::size_t length, void* self);

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

}  // namespace bravello::test
