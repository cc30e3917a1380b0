// bravello restore BACKUP DIR: a backup's club files put back in place of the directory's, the
// directory's own kept first as a backup beside BACKUP (data/restore_files.h).
#include <algorithm>
#include <filesystem>

#include "club_check.h"
#include "club_copy.h"
#include "club_dir.h"
#include "commands.h"
#include "data/club_files.h"
#include "data/journal_events.h"
#include "data/restore_files.h"
#include "ending_signals.h"
#include "journal_command.h"

namespace bravello::tool {

namespace {

namespace fs = std::filesystem;

// The path without trailing separators, made absolute.
fs::path Absolute(const std::string& dir) {
  return fs::absolute(TrimmedPath(dir)).lexically_normal();
}

// The newest dated backup in `dir`, when it holds such backups instead of club files.
std::optional<std::string> NewestBackupIn(const fs::path& dir) {
  std::optional<std::string> newest;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsDatedName(name) && (!newest || name > *newest)) newest = name;
  }
  return newest;
}

// What `bravello check` finds in the backup, "ITEM.001: ..." each, but for what a restore mends
// or keeps: an interrupted purge (the next start completes it) and the journal (the directory
// keeps its own). A problem refuses the backup; findings (what its records hold) are restored
// as they are and named.
struct BackupCheck {
  std::vector<std::string> problems;
  std::vector<std::string> findings;
};
BackupCheck CheckBackup(PosixFileSystem& backup) {
  BackupCheck out;
  for (const FileProblems& file : CheckClub(backup)) {
    if (file.file == "purge" || file.file == kJournalFileName) continue;
    for (const std::string& p : file.problems) out.problems.push_back(file.file + ": " + p);
    for (const std::string& p : file.findings) out.findings.push_back(file.file + ": " + p);
  }
  return out;
}

// At most this many findings are named after a restore.
constexpr std::size_t kNamedFindings = 5;

}  // namespace

int RunRestore(const Args& args, Console& io) {
  if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-")) {
    Usage("restore takes a backup's directory and the club directory");
  }
  const fs::path from = Absolute(args[0]);
  const std::string& dir = args[1];
  std::unique_ptr<PosixFileSystem> backup = OpenClubDirectory(from.string());
  if (WithinDirectory(from.string(), dir)) {
    Refuse(from.string() + " is the club directory " + dir + " or inside it: a backup to " +
           "restore lies outside it; nothing was changed");
  }
  if (WithinDirectory(dir, from.string())) {
    Refuse("the club directory " + dir + " is inside the backup " + from.string() +
           "; nothing was changed");
  }
  if (PresentClubFiles(*backup).empty()) {
    if (std::optional<std::string> newest = NewestBackupIn(from)) {
      Refuse(from.string() + " holds backups, not club files: name one of them, such as the " +
             "newest, " + (from / *newest).string() + "; nothing was changed");
    }
    Refuse(from.string() + " holds no club files; nothing was changed");
  }
  const BackupCheck checked = CheckBackup(*backup);
  if (!checked.problems.empty()) {
    std::string message = from.string() + " is not a backup to restore (bravello check):";
    for (const std::string& p : checked.problems) message += "\n  " + p;
    Refuse(message + "\nnothing was changed");
  }

  EndingSignals signals;
  std::vector<std::string> made = MakeDirectories(dir);
  std::unique_ptr<PosixFileSystem> files = OpenClubDirectory(dir);
  try {
    HoldClubDirectory(*files, dir);
  } catch (...) {
    RemoveDirectories(made);
    throw;
  }
  RecoverInterruptedRestore(*files);  // an earlier one cut off: finished or dropped first
  auto stop = [&] { return signals.Arrived(); };

  // The directory's files as they are, kept beside the backup.
  std::string kept;
  if (!PresentClubFiles(*files).empty()) {
    const std::string parent = from.parent_path().string();
    const std::string name = DatedName(parent, "-before-restore");
    if (!CopyClubFiles(*files, parent, name, stop)) signals.EndByIt();
    kept = (fs::path(parent) / name).string();
  }
  std::optional<RestoredFiles> restored = RestoreClubFiles(*backup, *files, stop);
  if (!restored) signals.EndByIt();
  JournalCommand(*files, ClubEntry(JournalEvent::kRestore, kept, from.string()), io);

  io.out << "Restored";
  for (std::size_t i = 0; i < restored->put.size(); ++i) {
    io.out << (i == 0 ? " " : ", ") << restored->put[i];
  }
  io.out << " from " << from.string() << " to " << dir << ".\n";
  if (!restored->removed.empty()) {
    io.out << "Removed";
    for (std::size_t i = 0; i < restored->removed.size(); ++i) {
      io.out << (i == 0 ? " " : ", ") << restored->removed[i];
    }
    io.out << ", which the backup does not have.\n";
    if (std::ranges::find(restored->removed, kManagerPasswordFileName) != restored->removed.end()) {
      io.out << "The manager's module now opens without a password: bravello settings " << dir
             << " --manager-password sets one.\n";
    }
  }
  if (!kept.empty()) io.out << "The files before are kept in " << kept << ".\n";
  if (!checked.findings.empty()) {
    io.err << "bravello: note: the restored files hold what bravello check reports:\n";
    for (std::size_t i = 0; i < checked.findings.size() && i < kNamedFindings; ++i) {
      io.err << "  " << checked.findings[i] << '\n';
    }
    if (checked.findings.size() > kNamedFindings) {
      io.err << "  and " << checked.findings.size() - kNamedFindings << " more\n";
    }
  }
  return kOk;
}

}  // namespace bravello::tool
