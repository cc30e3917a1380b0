// A minimal machine over a temporary club directory, for the data tests that need a Module but
// no keys: a machine that keeps every screen it is shown; waits return at once with no key.
#pragma once

#include <vector>

#include "../harness/null_machine.h"  // also for the benchmarks, which build without tests/
#include "frame/module.h"
#include "frame/profiles.h"
#include "temp_club.h"

namespace bravello::test {

class QuietMachine final : public NullMachine {
 public:
  explicit QuietMachine(FileSystem& files) : files_(files) {}
  void Present(const TextPage& page, const CursorState&) override { presented.push_back(page); }
  FileSystem& Files() override { return files_; }

  std::vector<TextPage> presented;  // the screen at every wait

 private:
  FileSystem& files_;
};

// A manager's module over a temporary club directory.
struct ModuleOnDisk {
  TempClub club;
  QuietMachine machine{club.Files()};
  Module m{machine, kMardek};
};

}  // namespace bravello::test
