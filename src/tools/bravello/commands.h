// The commands of bravello. Each takes the arguments after its name and the console, writes
// its output to the console's `out` and returns the exit status; it throws UsageError or
// Refusal.
#pragma once

#include <istream>
#include <ostream>

#include "cli.h"
#include "platform/document_spooler.h"

namespace bravello::tool {

struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Standard input is a terminal: a secret read from it is not echoed, and is asked twice.
  bool inIsTerminal = false;
  // A line of the journal could not be written in this run (the warning was given).
  bool journalWarned = false;
  // Standard output is a terminal: a PDF is not written to it.
  bool outIsTerminal = false;
  // The print spooler for documents; none in tests that print nothing.
  DocumentSpooler* spooler = nullptr;
};

int RunInit(const Args& args, Console& io);
int RunSettings(const Args& args, Console& io);
int RunGolfers(const Args& args, Console& io);
int RunCourses(const Args& args, Console& io);
int RunCheck(const Args& args, Console& io);
int RunBackup(const Args& args, Console& io);
int RunList(const Args& args, Console& io);
int RunRestore(const Args& args, Console& io);
int RunHistory(const Args& args, Console& io);
int RunExplain(const Args& args, Console& io);

// bravello golfers DIR import FILE.csv [OPTIONS]: the arguments after "import".
int RunImport(const std::string& dir, const Args& args, Console& io);

// bravello settings DIR --manager-password: the rest of `settings` for that option.
int RunManagerPassword(const std::string& dir, Console& io);

// The whole command line (without the program's name). Nothing escapes it.
int RunBravello(const Args& argv, Console& io);

}  // namespace bravello::tool
