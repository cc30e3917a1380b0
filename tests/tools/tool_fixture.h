// Running bravello's commands on a temporary directory and looking at what they left there.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "data/club_locks.h"
#include "platform/posix_filesystem.h"

namespace bravello::test {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The command line run in-process, as the program runs it, with `input` as standard input
// (not a terminal).
inline CommandRun Bravello(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  tool::Console io{in, out, err, false};
  CommandRun run;
  run.status = tool::RunBravello(args, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Another program of the suite in the club directory `dir` while it lives: inside an operation
// (the dialog after a menu choice), or with `wholeFile` working on the files as a whole (a
// purge). Its locks conflict with the command's as another process's would.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& dir, bool wholeFile = false)
      : files_(dir), locks_(files_), wholeFile_(wholeFile) {
    EXPECT_TRUE(wholeFile ? locks_.TryStartWholeFile() : locks_.TryEnterOperation());
  }
  ~OtherProgram() { Leave(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  void Leave() {
    if (left_) return;
    left_ = true;
    if (wholeFile_) {
      locks_.EndWholeFile();
    } else {
      locks_.LeaveOperation();
    }
  }

 private:
  PosixFileSystem files_;
  ClubLocks locks_;
  bool wholeFile_;
  bool left_ = false;
};

class TempTree {
 public:
  TempTree() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bravello-tool-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
  }
  ~TempTree() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // A path inside the tree.
  [[nodiscard]] std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, std::string_view bytes) const {
    std::ofstream(Path(rel), std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string Read(const std::string& rel) const {
    std::ifstream in(Path(rel), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every entry under `rel` (hidden ones too) with its bytes; directories map to "/". A club's
  // lock file is left out: it holds nothing of the club, and its counters change with every
  // hold of the directory.
  [[nodiscard]] std::map<std::string, std::string> Snapshot(const std::string& rel = "") const {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Path(rel), ec)) {
      if (e.path().filename() == "ITEM.006") continue;
      std::string name = std::filesystem::relative(e.path(), root_).string();
      out[name] = e.is_directory() ? "/" : Read(name);
    }
    return out;
  }

 private:
  std::string root_;
};

}  // namespace bravello::test
