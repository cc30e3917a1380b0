// Running bravello's commands on a temporary directory and looking at what they left there.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"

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
  // Every entry under `rel` (hidden ones too) with its bytes; directories map to "/".
  [[nodiscard]] std::map<std::string, std::string> Snapshot(const std::string& rel = "") const {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Path(rel), ec)) {
      std::string name = std::filesystem::relative(e.path(), root_).string();
      out[name] = e.is_directory() ? "/" : Read(name);
    }
    return out;
  }

 private:
  std::string root_;
};

}  // namespace bravello::test
