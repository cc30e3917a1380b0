// bravello backup DIR DEST: a copy of the club files, taken while no program of the suite
// works in the directory, in a new directory.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "club_check.h"
#include "club_dir.h"
#include "commands.h"
#include "data/golfer_file.h"
#include "data/manager_password.h"
#include "data/purge_files.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

namespace fs = std::filesystem;

// The files a club's state lies in; an interrupted purge's files go with them, so that the
// copy can be completed as the original can.
constexpr std::array<std::string_view, 10> kBackedUp = {
    kGolferFileName,    kCourseFileName,           kSettingsFileName, kManagerPasswordFileName,
    kJournalFileName,   kPasswordFailuresFileName, kRemovedFileName,  kPurgeWorkFileName,
    kOldGolferFileName, kNewRemovedFileName};

// The destination, made when it is missing; Refusal when it is there and not empty. Returns
// the directories made.
std::vector<std::string> PrepareDestination(const std::string& dest) {
  std::error_code ec;
  fs::file_status st = fs::status(dest, ec);
  if (fs::exists(st)) {
    if (!fs::is_directory(st)) Refuse(dest + " exists and is not a directory; nothing was copied");
    if (!fs::is_empty(dest, ec) || ec) {
      Refuse(dest + " is not empty; a backup goes into a new or empty directory");
    }
    return {};
  }
  return MakeDirectories(dest);
}

// Makes the new directory's own entry durable in its parent.
void SyncParent(const std::string& dir) {
  fs::path parent = fs::absolute(fs::path(dir)).parent_path();
  int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int RunBackup(const Args& args, Console& io) {
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
    Usage("backup takes the club directory and a new directory for the copy");
  }
  const std::string& dir = args[0];
  const std::string& dest = args[1];
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  HoldClubDirectory(*files, dir);

  std::vector<std::string_view> present;
  for (std::string_view name : kBackedUp) {
    if (files->Exists(name)) present.push_back(name);
  }
  if (present.empty()) Refuse(dir + " holds no club files; nothing was copied");

  std::vector<std::string> made = PrepareDestination(dest);
  try {
    StagedFiles staged(dest);
    for (std::string_view name : present) {
      std::string bytes = files->ReadAll(name);
      staged.Files()
          .Open(name, OpenMode::kCreateNew)
          ->WriteAt(0,
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    staged.Install(present);
  } catch (...) {
    RemoveDirectories(made);
    throw;
  }
  if (!made.empty()) SyncParent(made.front());

  io.out << "Copied";
  for (std::size_t i = 0; i < present.size(); ++i) io.out << (i == 0 ? " " : ", ") << present[i];
  io.out << " from " << dir << " to " << dest << ".\n";
  if (DescribePurgeLeftovers(*files)) {
    io.err << "bravello: note: " << dir << " holds the files of an interrupted purge, copied "
           << "with the others; MARDEK or PELWIN " << PurgeRecoveryWords(*files)
           << " when it starts\n";
  }
  return kOk;
}

}  // namespace bravello::tool
