// bravello: the admin command of a club directory.
#include <unistd.h>

#include <iostream>

#include "commands.h"
#include "launch/document_spooler.h"

int main(int argc, char** argv) {
  bravello::tool::Args args(argv + 1, argv + argc);
  bravello::tool::Console io{std::cin, std::cout, std::cerr, ::isatty(STDIN_FILENO) == 1};
  std::unique_ptr<bravello::DocumentSpooler> spooler = bravello::SystemDocumentSpooler();
  io.outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  // The Console only borrows the spooler; the unique_ptr above has to live until RunBravello
  // returns.
  io.spooler = spooler.get();
  int status = bravello::tool::RunBravello(args, io);
  // Buffered output may fail only when flushed, for instance on a full disk, so the stream is
  // tested after this and a failure replaces the status.
  std::cout.flush();
  return std::cout ? status : bravello::tool::kRefused;
}
