// bravello check DIR: reads every club file and reports what is wrong.
#include "club_check.h"
#include "club_dir.h"
#include "commands.h"

namespace bravello::tool {

namespace {

// At most this many problems (and as many warnings) are listed for one file.
constexpr std::size_t kListedPerFile = 20;

}  // namespace

int RunCheck(const Args& args, Console& io) {
  if (args.size() != 1 || args[0].starts_with("-")) Usage("check takes one directory");
  const std::string& dir = args[0];
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  // Inside an operation, no purge or import changes the files while they are read (and the
  // work files of one under way are not taken for leftovers).
  EnterClubDirectory(*files, dir, /*orNote=*/true);
  std::size_t found = 0;
  const LockReach reach = files->ReachOfLocks();
  if (!reach.shared) {
    io.out << dir << ": " << reach.why << "; the programs of the suite refuse to start there\n";
    ++found;
  } else if (reach.cachesAttributes) {
    io.err << "bravello: note: " << dir << " is on a network share (" << reach.fileSystem
           << ") that caches file attributes: mount it with noac (or actimeo=0), so that every "
              "machine sees the others' changes at once\n";
  }
  for (const FileProblems& file : CheckClub(*files)) {
    std::vector<std::string> problems = file.problems;
    problems.insert(problems.end(), file.findings.begin(), file.findings.end());
    for (std::size_t i = 0; i < problems.size() && i < kListedPerFile; ++i) {
      io.out << file.file << ": " << problems[i] << '\n';
    }
    if (problems.size() > kListedPerFile) {
      io.out << file.file << ": and " << problems.size() - kListedPerFile << " more problems\n";
    }
    found += problems.size();
    for (std::size_t i = 0; i < file.warnings.size() && i < kListedPerFile; ++i) {
      io.out << file.file << ": warning: " << file.warnings[i] << '\n';
    }
    if (file.warnings.size() > kListedPerFile) {
      io.out << file.file << ": and " << file.warnings.size() - kListedPerFile
             << " more warnings\n";
    }
  }
  if (found == 0) {
    io.out << dir << ": no problems found.\n";
    return kOk;
  }
  io.out << dir << ": " << found << (found == 1 ? " problem" : " problems") << " found.\n";
  return kRefused;
}

}  // namespace bravello::tool
