// bravello backup DIR DEST [--keep N]: a copy of the club files, taken while no program of the
// suite works in the directory: DEST itself when it does not exist, else a new directory in it
// named by the date and time, so that backups accumulate. Never inside the club directory, and
// never into a directory that holds club files itself.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "club_check.h"
#include "club_copy.h"
#include "club_dir.h"
#include "commands.h"
#include "data/purge_files.h"
#include "ending_signals.h"
#include "platform/errors.h"

namespace bravello::tool {

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string dir;
  std::string dest;
  std::optional<int> keep;
};

Options Parse(const Args& args) {
  Options o;
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--keep") {
      const std::string n = i + 1 < args.size() ? args[++i] : "";
      if (o.keep || n.empty() || n.size() > 5 || n.find_first_not_of("0123456789") != n.npos ||
          std::stoi(n) < 1) {
        Usage("backup: --keep takes how many backups to keep, 1 or more");
      }
      o.keep = std::stoi(n);
    } else if (args[i].starts_with("-")) {
      Usage("backup: unknown option '" + args[i] + "'");
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2) Usage("backup takes the club directory and a directory for the copy");
  o.dir = plain[0];
  o.dest = plain[1];
  return o;
}

// Makes the new directory's own entry durable in its parent.
void SyncParent(const fs::path& dir) {
  fs::path parent = fs::absolute(dir).parent_path();
  int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int RunBackup(const Args& args, Console& io) {
  const Options o = Parse(args);
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(o.dir);
  HoldClubDirectory(*files, o.dir);
  if (PresentClubFiles(*files).empty()) Refuse(o.dir + " holds no club files; nothing was copied");

  // Where the copy goes: DEST itself (a new directory), or a dated directory in DEST.
  const fs::path dest = TrimmedPath(o.dest);
  std::error_code ec;
  const fs::file_status st = fs::status(dest, ec);
  if (fs::exists(st) && !fs::is_directory(st)) {
    Refuse(o.dest + " exists and is not a directory; nothing was copied");
  }
  const bool accumulate = fs::exists(st) || o.keep;
  const fs::path parent = accumulate ? dest : dest.parent_path().empty() ? "." : dest.parent_path();
  if (fs::exists(fs::status(parent, ec)) && !fs::is_directory(fs::status(parent, ec))) {
    Refuse(o.dest + ": cannot create the directory: " + parent.string() +
           " is not a directory; nothing was copied");
  }
  if (WithinDirectory(parent.string(), o.dir)) {
    Refuse(o.dest + ": the copy would be inside the club directory " + o.dir +
           "; a backup goes outside it; nothing was copied");
  }
  // A directory that holds club files is a backup made to a new name (or a club): the next
  // backup goes beside it, not into it.
  if (fs::exists(st) && !PresentClubFiles(*OpenClubDirectory(dest.string())).empty()) {
    Refuse(o.dest + " holds club files itself (a backup made to that name, or a club): name a " +
           "new directory for the copy, or a directory of backups; nothing was copied");
  }
  EndingSignals signals;
  std::vector<std::string> made = MakeDirectories(parent.string());
  const std::string name = accumulate ? DatedName(parent.string()) : dest.filename().string();
  auto stop = [&] { return signals.Arrived(); };
  std::optional<std::vector<std::string_view>> copied;
  try {
    copied = CopyClubFiles(*files, parent.string(), name, stop);
  } catch (...) {
    RemoveDirectories(made);
    throw;
  }
  if (!copied) {
    RemoveDirectories(made);
    signals.EndByIt();
  }
  if (!made.empty()) SyncParent(made.front());
  const fs::path where = parent / name;

  io.out << "Copied";
  for (std::size_t i = 0; i < copied->size(); ++i) io.out << (i == 0 ? " " : ", ") << (*copied)[i];
  io.out << " from " << o.dir << " to " << (accumulate ? where.string() : o.dest) << ".\n";
  if (o.keep) {
    const KeptBackups kept = RemoveOldestBackups(parent.string(), name, *o.keep, stop);
    auto names = [&](std::ostream& out, const std::vector<std::string>& list) {
      for (const std::string& r : list) out << ' ' << r;
    };
    if (!kept.removed.empty()) {
      io.out << "Removed the oldest backups beyond " << *o.keep << ":";
      names(io.out, kept.removed);
      io.out << ".\n";
    }
    if (!kept.left.empty()) {
      io.err << "bravello: note: left, since they hold more than a backup's files:";
      names(io.err, kept.left);
      io.err << "\n";
    }
    if (!kept.later.empty()) {
      io.err << "bravello: note: dated after this backup (was the clock ahead?), not counted "
             << "and left alone:";
      names(io.err, kept.later);
      io.err << "\n";
    }
    if (signals.Arrived()) signals.EndByIt();
  }
  if (DescribePurgeLeftovers(*files)) {
    io.err << "bravello: note: " << o.dir << " holds the files of an interrupted purge, copied "
           << "with the others; MARDEK or PELWIN " << PurgeRecoveryWords(*files)
           << " when it starts\n";
  }
  return kOk;
}

}  // namespace bravello::tool
