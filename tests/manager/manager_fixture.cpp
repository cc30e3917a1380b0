/*
 * Creates a stub shell script; the temporary stream has closed it before chmod sets mode 0755.
 */
#include "manager_fixture.h"

#include <sys/stat.h>

#include <fstream>

namespace bravello::test {

void MakeProgram(const TempDir& dir, const std::string& name) {
  std::ofstream(dir.File(name)) << "#!/bin/sh\n";
  ::chmod(dir.File(name).c_str(), 0755);
}

}  // namespace bravello::test
