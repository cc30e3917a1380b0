// bravello init DIR [--demo]: a new club directory.
#include "club_dir.h"
#include "commands.h"
#include "data/journal_events.h"
#include "data/manager_password.h"
#include "journal_command.h"
#include "new_club.h"
#include "new_password.h"
#include "secret_input.h"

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

  // On a terminal the manager's password is asked first, so that a refusal changes nothing.
  std::string password;
  if (io.inIsTerminal) {
    password = ReadNewManagerPassword(io, "Manager's password (Enter alone for none): ", false,
                                      "Enter alone makes the club without one");
  }
  Wiped wipePassword{password};

  std::vector<std::string> made = MakeDirectories(dir);
  std::unique_ptr<PosixFileSystem> files;
  try {
    files = OpenClubDirectory(dir);
    HoldClubDirectory(*files, dir);
    // Empty club files hold nothing: a program started in the directory before it was a club
    // leaves ITEM.001 and ITEM.002 so. The new files take their place.
    std::string held;
    for (const std::string& name : ClubFilesIn(dir)) {
      if (!IsEmptyFile(dir + "/" + name)) held += (held.empty() ? "" : ", ") + name;
    }
    if (!held.empty())
      Refuse(dir + " already holds club files (" + held + "); nothing was changed");
    StagedFiles staged(dir);
    std::vector<std::string_view> names = WriteNewClub(staged.Files(), demo);
    if (!password.empty()) {
      SetManagerPassword(staged.Files(), password);
      names.push_back(kManagerPasswordFileName);
    }
    staged.Install(names, /*replaceEmpty=*/true);
  } catch (...) {
    RemoveDirectories(made);
    throw;
  }
  JournalCommand(*files, ClubEntry(JournalEvent::kInit, "", demo ? "demo" : ""), io);
  if (!password.empty()) JournalCommand(*files, ClubEntry(JournalEvent::kManagerPasswordSet), io);
  io.out << "Created the club directory " << dir << (demo ? " with the demo club" : "")
         << (password.empty() ? "" : " and its manager's password") << ".\n";
  if (io.inIsTerminal && password.empty()) {
    io.err << "bravello: warning: " << dir << " has no manager's password: anybody at the "
           << "club's terminal reaches the manager's module with the hot key; bravello settings "
           << dir << " --manager-password sets one\n";
  }
  return kOk;
}

}  // namespace bravello::tool
