// bravello init DIR [--demo]: a new club directory.
#include "club_dir.h"
#include "commands.h"
#include "new_club.h"

namespace bravello::tool {

int RunInit(const Args& args, Console& io) {
  std::string dir;
  bool demo = false;
  for (const std::string& a : args) {
    if (a == "--demo") {
      demo = true;
    } else if (a.starts_with("-")) {
      Usage("init: unknown option '" + a + "'");
    } else if (dir.empty()) {
      dir = a;
    } else {
      Usage("init: more than one directory given");
    }
  }
  if (dir.empty()) Usage("init: no directory given");

  std::vector<std::string> made = MakeDirectories(dir);
  try {
    std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
    HoldClubDirectory(*files, dir);
    std::vector<std::string> present = ClubFilesIn(dir);
    if (!present.empty()) {
      std::string list;
      for (const std::string& name : present) list += (list.empty() ? "" : ", ") + name;
      Refuse(dir + " already holds club files (" + list + "); nothing was changed");
    }
    StagedFiles staged(dir);
    staged.Install(WriteNewClub(staged.Files(), demo));
  } catch (...) {
    RemoveDirectories(made);
    throw;
  }
  io.out << "Created the club directory " << dir << (demo ? " with the demo club" : "") << ".\n";
  return kOk;
}

}  // namespace bravello::tool
