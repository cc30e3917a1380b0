// bravello: the admin command of a club directory.
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
  bravello::tool::Args args(argv + 1, argv + argc);
  int status = bravello::tool::RunBravello(args, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : bravello::tool::kRefused;
}
